// A user's first start of the real program beside a bare Qt window, measured in one run on one
// machine so that their ratio is the run's own.
//
// Each start is a fresh process from exec, with an empty home folder, the offscreen window
// system and the C locale, as the first-start tests start the program. The program's start-up
// ends when it stores "Launch=OK" in its preferences file, after its first refresh (the About box
// follows and waits for the user; the process is ended there). The bare window's start ends when
// it writes "ready" from its event loop. Wall-clock time from just before the fork; the two
// programs take turns within each repetition. Counters: bare_ms, the bare window's time, and
// ratio, the program's time over it; cpu_ms and bare_cpu_ms, the processor time (user and
// system) each process used up to that point, which a busy machine disturbs less.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// An empty home folder of its own, removed afterwards.
class ScratchHome {
public:
    ScratchHome() {
        std::string pattern = (fs::temp_directory_path() / "orv_start_bench_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
        path_ = pattern;
    }
    ~ScratchHome() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// In the child: the first-start environment, standard output to Out (-1: unchanged) and Qt's
// messages to nowhere, then exec.
[[noreturn]] void ExecFresh(const char* program, const fs::path& home, int out) {
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    if (out >= 0) ::dup2(out, STDOUT_FILENO);
    if (const int devNull = ::open("/dev/null", O_WRONLY); devNull >= 0) ::dup2(devNull, STDERR_FILENO);
    ::execl(program, program, static_cast<char*>(nullptr));
    ::_exit(127);
}

bool ChildEnded(pid_t child) {
    int status = 0;
    return ::waitpid(child, &status, WNOHANG) == child;
}

struct StartTime {
    double wall = 0;  // seconds
    double cpu = 0;   // seconds of user and system time of the started process
};

// Ends the child at once and collects it; its processor time so far.
double EndChild(pid_t child) {
    ::kill(child, SIGKILL);
    struct rusage usage {};
    ::wait4(child, nullptr, 0, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

bool HasLaunchOK(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str().find("Launch=OK") != std::string::npos;
}

// From the fork to the program's "Launch=OK". The settings file is replaced whole on each save,
// so a new inode or a new modification time is when to read it again.
StartTime OrvendalFirstStart() {
    ScratchHome home;
    const fs::path settings = home.path() / ".config" / "Orvendal" / "Orvendal.ini";
    const Clock::time_point start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) ExecFresh(ORV_PROGRAM, home.path(), -1);
    struct stat seen {};
    for (;;) {
        struct stat now {};
        if (::stat(settings.c_str(), &now) == 0 &&
            (now.st_ino != seen.st_ino || now.st_mtim.tv_nsec != seen.st_mtim.tv_nsec || now.st_size != seen.st_size)) {
            seen = now;
            if (HasLaunchOK(settings)) break;
        }
        if (ChildEnded(child)) throw std::runtime_error("the program ended before its start-up did");
        if (Clock::now() - start > std::chrono::seconds(60)) {
            EndChild(child);
            throw std::runtime_error("the program's start-up did not end within 60 s");
        }
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    StartTime t;
    t.wall = std::chrono::duration<double>(Clock::now() - start).count();
    t.cpu = EndChild(child);
    return t;
}

// From the fork to the bare window's "ready".
StartTime BareWindowStart() {
    ScratchHome home;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) throw std::runtime_error("no pipe");
    const Clock::time_point start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        ExecFresh(ORV_BARE_WINDOW, home.path(), pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    std::string said;
    char buffer[64];
    for (ssize_t n; said.find("ready") == std::string::npos && (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<size_t>(n));
    StartTime t;
    t.wall = std::chrono::duration<double>(Clock::now() - start).count();
    ::close(pipeEnds[0]);
    t.cpu = EndChild(child);
    if (said.find("ready") == std::string::npos) throw std::runtime_error("the bare window never reached its loop");
    return t;
}

void BM_FirstStartBesideBareQtWindow(benchmark::State& state) {
    static const bool warmed = [] {  // the libraries and fonts in the page cache before any timing
        BareWindowStart();
        OrvendalFirstStart();
        return true;
    }();
    (void)warmed;
    StartTime bare, program;
    try {
        for (auto _ : state) {
            const StartTime b = BareWindowStart();
            const StartTime p = OrvendalFirstStart();
            state.SetIterationTime(p.wall);
            bare.wall += b.wall;
            bare.cpu += b.cpu;
            program.wall += p.wall;
            program.cpu += p.cpu;
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const auto perStart = [](double seconds) { return benchmark::Counter(1000.0 * seconds, benchmark::Counter::kAvgIterations); };
    state.counters["bare_ms"] = perStart(bare.wall);
    state.counters["ratio"] = program.wall / bare.wall;
    state.counters["cpu_ms"] = perStart(program.cpu);
    state.counters["bare_cpu_ms"] = perStart(bare.cpu);
}
BENCHMARK(BM_FirstStartBesideBareQtWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
