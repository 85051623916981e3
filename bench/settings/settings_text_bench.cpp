// Reading and saving settings files of every shape, up to the largest the store reads
// (kSettingsFileBytes): what a start costs when it meets a hand-edited or damaged
// Orvendal.ini. Each shape is built at 128 KB and at the full size: time and memory must grow
// with the size, not with its square.
//
// Read: the text as the store takes it (SettingsText of the bytes), and a value of it. Save: a value
// changed and a key added, and the text the store writes in its place. Store: the
// file on disk read by a new store, a value changed and the file saved (locks, a new file beside
// it, its sync and rename included). Edited: the same, with the file changed by another program
// between the read and the save, so that the save reads it again and merges its changes onto it.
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
#include "tests/support/settings_shapes.h"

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
using orv::testing::SettingsShape;

constexpr size_t kFull = orv::kSettingsFileBytes;

// What a session changes before it saves: one value, and one new key.
void Change(SettingsText& text) {
    const orv::SettingsValues values = text.values();
    text.Set("Item", "Step", "4");
    if (!values.empty()) text.Set(values.begin()->first, "Added", "1");
}

void Read(benchmark::State& state, const SettingsShape& shape) {
    const std::string bytes = shape.make(static_cast<size_t>(state.range(0)) * 1024);
    size_t peak = 0;
    for (auto _ : state) {
        ResetPeak();
        const size_t before = gLive;
        const SettingsText text(bytes);
        benchmark::DoNotOptimize(text.Value("Item", "Step"));
        peak = std::max(peak, gPeak - before);
    }
    state.counters["peak_x"] = static_cast<double>(peak) / static_cast<double>(bytes.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void Save(benchmark::State& state, const SettingsShape& shape) {
    const std::string bytes = shape.make(static_cast<size_t>(state.range(0)) * 1024);
    SettingsText text(bytes);
    Change(text);
    size_t peak = 0;
    for (auto _ : state) {
        ResetPeak();
        const size_t before = gLive;
        benchmark::DoNotOptimize(text.Saved().size());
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

// A store's read of the file, a change and a save; with Edited, another program saves the file
// between the read and the save, its last byte changed (its size kept, so that the full size is
// still one the store reads).
void StoreWith(benchmark::State& state, const SettingsShape& shape, bool edited) {
    // At the full size less room for the change: a file that the change would make larger than the
    // store reads is kept as it is, and the save says so instead.
    const std::string bytes = shape.make(std::min(static_cast<size_t>(state.range(0)) * 1024, kFull - 256));
    std::string other = bytes;
    if (!other.empty()) other.back() = other.back() == '\n' ? ' ' : '\n';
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
            if (edited) {
                state.PauseTiming();
                std::ofstream(folder.path + "/Orvendal.ini", std::ios::binary | std::ios::trunc) << other;
                state.ResumeTiming();
            }
            if (!store.Flush(orv::Retell::Yes).empty()) state.SkipWithError("the file could not be saved");
        }
        peak = std::max(peak, gPeak - before);
    }
    state.counters["peak_x"] = static_cast<double>(peak) / static_cast<double>(bytes.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void Store(benchmark::State& state, const SettingsShape& shape) { StoreWith(state, shape, false); }
void Edited(benchmark::State& state, const SettingsShape& shape) { StoreWith(state, shape, true); }

const bool kRegistered = [] {
    for (const SettingsShape& shape : orv::testing::kSettingsShapes) {
        const auto add = [&](const char* what, void (*run)(benchmark::State&, const SettingsShape&)) {
            benchmark::RegisterBenchmark((std::string(what) + "/" + shape.name).c_str(), run, shape)
                ->Arg(128)
                ->Arg(kFull / 1024)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.2);
        };
        add("Read", Read);
        add("Save", Save);
        add("Store", Store);
        add("Edited", Edited);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
