// Runs two commands alternately, A B A B, and prints for each its median wall-clock time, CPU
// time (user and system) and peak resident memory, and the medians of the per-pair ratios A/B.
// Each run's standard output and error are dropped.
//   pairs PAIRS -- COMMAND_A... -- COMMAND_B...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {
struct Run
{
    double wallMs;
    double cpuMs;
    // From ru_maxrss, which Linux counts in kibibytes.
    double peakKiB;
};

// Runs the command to its end and measures it. The vector must hold the program, its arguments and
// a closing null pointer. A command that cannot start, returns a non-zero status or is killed by a
// signal ends the whole bench with status 2, so no failed run enters a median.
Run runOnce(std::vector<char *> &command)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Taken before the spawn, so the wall time includes creating the process.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, command[0], &actions, nullptr, command.data(), environ) != 0) {
        std::fprintf(stderr, "pairs: cannot start %s\n", command[0]);
        std::exit(2);
    }
    int status = 0;
    rusage usage = {};
    // wait4 gives the usage of this child and the descendants it waited for; RUSAGE_CHILDREN would
    // mix in the earlier runs.
    wait4(pid, &status, 0, &usage);
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "pairs: %s failed\n", command[0]);
        std::exit(2);
    }
    const auto ms = [](timeval t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return {wall, ms(usage.ru_utime) + ms(usage.ru_stime), double(usage.ru_maxrss)};
}

// With an even count this is the upper of the two middle values: index 2 of 4. The list must not
// be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc < 6 || std::strcmp(argv[2], "--") != 0)
        return 2;
    const int pairs = std::max(1, std::atoi(argv[1]));
    std::vector<char *> a, b;
    std::vector<char *> *filling = &a;
    for (int i = 3; i < argc; ++i) {
        // Only the first separator met here switches to B; a later one is an argument of B.
        if (std::strcmp(argv[i], "--") == 0 && filling == &a) {
            filling = &b;
            continue;
        }
        filling->push_back(argv[i]);
    }
    a.push_back(nullptr);
    b.push_back(nullptr);

    std::vector<Run> runsA, runsB;
    for (int pair = 0; pair < pairs; ++pair) {
        runsA.push_back(runOnce(a));
        runsB.push_back(runOnce(b));
    }
    std::printf("measure\tA\tB\tratio\n");
    const auto report = [&](const char *name, double Run::*field) {
        std::vector<double> ofA, ofB, ratios;
        for (int pair = 0; pair < pairs; ++pair) {
            ofA.push_back(runsA[pair].*field);
            ofB.push_back(runsB[pair].*field);
            // Taken within each pair, so a slowdown that hits both runs largely cancels out. With
            // A 10, 20, 30 and B 10, 10, 30 the median ratio is 1.0, while the ratio of the
            // medians would be 2.0.
            ratios.push_back(runsA[pair].*field / runsB[pair].*field);
        }
        std::printf("%s\t%.1f\t%.1f\t%.3f\n", name, median(ofA), median(ofB), median(ratios));
    };
    report("wall_ms", &Run::wallMs);
    report("cpu_ms", &Run::cpuMs);
    report("peak_rss_kib", &Run::peakKiB);
    return 0;
}
