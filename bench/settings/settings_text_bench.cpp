// Reading and saving settings files of every shape, up to the largest the store reads
// (SettingsFiles::kMaxBytes): what a start costs when it meets a hand-edited or damaged
// Orvendal.ini. Each shape is built at 128 KB and at the full size: time and memory must grow
// with the size, not with its square.
//
// Read: the text as the store takes it (SettingsText of the bytes, and its values). Save: a value
// changed and the text the store writes in its place, read again as the store keeps it. Store: the
// file on disk read by a new store, a value changed and the file saved (locks, a new file beside
// it, its sync and rename included).
//
// Counter peak_x: the most memory the operation held at once, over the file's size (this program
// counts every allocation; see operator new below).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "platform/settings_files.h"
#include "platform/settings_text.h"

namespace {

// Bytes allocated now and the most allocated at once since the last ResetPeak.
std::atomic<size_t> gLive{0}, gPeak{0};

void ResetPeak() { gPeak = gLive.load(); }

void* Allocate(size_t n) {
    // The size rides in front of the block so that delete can count it off.
    void* p = std::malloc(n + 16);
    if (!p) throw std::bad_alloc();
    *static_cast<size_t*>(p) = n;
    const size_t live = gLive += n;
    size_t peak = gPeak.load();
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
    }
    return static_cast<char*>(p) + 16;
}

void Release(void* p) {
    if (!p) return;
    char* block = static_cast<char*>(p) - 16;
    gLive -= *reinterpret_cast<size_t*>(block);
    std::free(block);
}

}  // namespace

void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }

namespace {

using orv::SettingsText;
using orv::SettingsValues;

constexpr size_t kFull = orv::SettingsFiles::kMaxBytes;

// Repeats what Line(i) gives after Head until the text has Size bytes (cut off there).
template <typename LineOf>
std::string Repeated(size_t size, std::string head, LineOf line) {
    std::string text = std::move(head);
    for (size_t i = 0; text.size() < size; ++i) text += line(i);
    text.resize(size);
    return text;
}

// The pieces one after another (GCC 12 warns falsely of "literal" + std::to_string(i)).
template <typename... Pieces>
std::string Cat(const Pieces&... pieces) {
    std::string out;
    (out += ... += pieces);
    return out;
}

// The shapes, each a text of Size bytes.
struct Shape {
    const char* name;
    std::string (*make)(size_t size);
};

const Shape kShapes[] = {
    // What the program writes: sections of a few dozen keys with numbers and texts.
    {"WellFormed",
     [](size_t size) {
         return Repeated(size, "", [](size_t i) {
             return Cat(i % 40 == 0 ? Cat("\n[Window", std::to_string(i / 40), "]\n") : "", "Key", std::to_string(i), "=",
                        std::to_string(static_cast<double>(i) * 7.25), "\n");
         });
     }},
    // One section with a name of 100 000 characters, then lines "k=v".
    {"LongSectionName",
     [](size_t size) { return Repeated(size, "[" + std::string(100000, 'n') + "]\n", [](size_t) { return "k=v\n"; }); }},
    // Section lines that never close.
    {"UnclosedSections", [](size_t size) { return Repeated(size, "", [](size_t) { return "[abcdefghij\n"; }); }},
    // Many sections of one key each.
    {"TinySections",
     [](size_t size) { return Repeated(size, "", [](size_t i) { return Cat("[s", std::to_string(i), "]\nk=v\n"); }); }},
    // Comment lines, a key now and then.
    {"Comments",
     [](size_t size) {
         return Repeated(size, "[S]\n", [](size_t i) {
             return i % 100 == 0 ? Cat("k", std::to_string(i), "=v ; after\n") : std::string("; a comment line\n");
         });
     }},
    // Quoted values whose quote stays open for many lines.
    {"OpenQuotes",
     [](size_t size) {
         return Repeated(size, "[S]\n", [](size_t i) {
             return i % 1000 == 0 ? Cat("q", std::to_string(i), "=\"open\n") : std::string("text, ; = \\ [x]\n");
         });
     }},
    // One value run on over many lines by a backslash at each line's end.
    {"Continuations", [](size_t size) { return Repeated(size, "[S]\nk=", [](size_t) { return "abc\\\n"; }); }},
    // A single line: one key whose value fills the file.
    {"OneLine", [](size_t size) { return Repeated(size, "[S]\nk=", [](size_t) { return "0123456789"; }); }},
    // Values full of escapes and bytes that are not UTF-8.
    {"Escapes",
     [](size_t size) {
         return Repeated(size, "[S]\n", [](size_t i) {
             return Cat("e", std::to_string(i), "=\\x41\\t\\\"Z\xc3\xbcrich\xfc%U20AC\\101\n");
         });
     }},
};

// What a session changes before it saves: one value, and one new key.
SettingsValues Changed(SettingsValues values) {
    values["Item"]["Step"] = "4";
    if (!values.empty()) values.begin()->second["Added"] = "1";
    return values;
}

void Read(benchmark::State& state, const Shape& shape) {
    const std::string bytes = shape.make(static_cast<size_t>(state.range(0)) * 1024);
    size_t peak = 0;
    for (auto _ : state) {
        ResetPeak();
        const size_t before = gLive;
        const SettingsText text(bytes);
        benchmark::DoNotOptimize(text.values().size());
        peak = std::max(peak, gPeak - before);
    }
    state.counters["peak_x"] = static_cast<double>(peak) / static_cast<double>(bytes.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void Save(benchmark::State& state, const Shape& shape) {
    const std::string bytes = shape.make(static_cast<size_t>(state.range(0)) * 1024);
    const SettingsText text(bytes);
    const SettingsValues changed = Changed(text.values());
    size_t peak = 0;
    for (auto _ : state) {
        ResetPeak();
        const size_t before = gLive;
        const SettingsText saved(text.With(changed));
        benchmark::DoNotOptimize(saved.values().size());
        peak = std::max(peak, gPeak - before);
    }
    state.counters["peak_x"] = static_cast<double>(peak) / static_cast<double>(bytes.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// A folder of this process's own, removed at the end.
struct Folder {
    std::string path = (std::filesystem::temp_directory_path() / ("orv-settings-bench-" + std::to_string(::getpid())))
                           .string();
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() { std::filesystem::remove_all(path); }
};

void Store(benchmark::State& state, const Shape& shape) {
    const std::string bytes = shape.make(static_cast<size_t>(state.range(0)) * 1024);
    const Folder folder;
    size_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(folder.path + "/Orvendal.ini", std::ios::binary | std::ios::trunc) << bytes;
        state.ResumeTiming();
        ResetPeak();
        const size_t before = gLive;
        {
            orv::SettingsFiles store(folder.path);
            benchmark::DoNotOptimize(store.Get("Orvendal", "Item", "Step", "1"));
            store.Save("Orvendal", "Item", "Step", "4");
            if (!store.Flush(orv::Retell::Yes).empty()) state.SkipWithError("the file could not be saved");
        }
        peak = std::max(peak, gPeak - before);
    }
    state.counters["peak_x"] = static_cast<double>(peak) / static_cast<double>(bytes.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

const bool kRegistered = [] {
    for (const Shape& shape : kShapes) {
        const auto add = [&](const char* what, void (*run)(benchmark::State&, const Shape&)) {
            benchmark::RegisterBenchmark((std::string(what) + "/" + shape.name).c_str(), run, shape)
                ->Arg(128)
                ->Arg(kFull / 1024)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.2);
        };
        add("Read", Read);
        add("Save", Save);
        add("Store", Store);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
