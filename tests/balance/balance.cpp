// SPDX-License-Identifier: MIT
// runelle2-balance: plays every shipped stage with the autopilot, once per
// seed, and prints one row per difficulty: how often it was cleared, how long
// a clear took, the score and grade of the clears, the hits taken and the
// longest chain. The stage scripts are read from the source tree, so a
// tuned script is measured without a rebuild.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/stage_play.h"

namespace {

// Indexed by difficulty, in the same order as the --stage names in parse and the job loop in main.
const char* const kNames[4] = {"EASY", "NORMAL", "HARD", "HELL"};

// The defaults are repeated in the usage text, so change both together.
struct Options {
    int runs = 50;
    uint64_t seed = 1;
    int jobs = 1;
    int stage = -1;  // all
    bool verbose = false;
    std::string levels;  // empty: the source tree's resource/level
    runner::PilotProfile profile = runner::PilotProfile::Expert;
};

void usage() {
    std::printf(
        "usage: runelle2-balance [--runs N] [--seed S] [--jobs J] [--stage "
        "easy|normal|hard|hell] [--levels DIR] [--profile expert|new|first] [--verbose]\n"
        "  Plays each stage N times (default 50) with the seeds S, S+1, ... (default 1)\n"
        "  in J worker processes (default 1) and prints a table per difficulty.\n"
        "  The stages are read from DIR/<easy|normal|hard|hell>/ (run.lua and *.fmf.txt),\n"
        "  by default from the source tree's resource/level.\n"
        "  --profile picks the autopilot: expert (default; reacts on the frame) or new\n"
        "  (a new player: 150-250 ms reactions, aim error, no last-moment warps) or first\n"
        "  (a first run: sees only the picture 100-300 ms late, blasts the nearest or the\n"
        "  thickest bunch, never warps to catch, warps away from bullets late).\n"
        "  --verbose prints every run, with each boss and how long it lived.\n");
}

// Fills o as it goes and answers false at the first unknown option, missing value or bad value;
// main then prints the usage and exits with 2. A repeated option overrides the earlier one.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps i on to the option's value, so the loop does not read that value as an option;
        // null when the command line ends first.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--runs") {
            const char* v = value();
            // atoi gives 0 for text without digits, so the test for less than 1 refuses such text
            // along with zero and negative counts.
            if (v == nullptr || (o.runs = std::atoi(v)) < 1) return false;
        } else if (a == "--seed") {
            const char* v = value();
            if (v == nullptr) return false;
            o.seed = std::strtoull(v, nullptr, 10);
        } else if (a == "--jobs") {
            const char* v = value();
            if (v == nullptr || (o.jobs = std::atoi(v)) < 1) return false;
        } else if (a == "--stage") {
            const char* v = value();
            if (v == nullptr) return false;
            const std::string s = v;
            const char* names[4] = {"easy", "normal", "hard", "hell"};
            // Reset first, so that an unknown name after an earlier valid --stage is still
            // refused.
            o.stage = -1;
            for (int d = 0; d < 4; ++d) {
                if (s == names[d]) o.stage = d;
            }
            if (o.stage < 0) return false;
        } else if (a == "--levels") {
            const char* v = value();
            if (v == nullptr) return false;
            o.levels = v;
        } else if (a == "--profile") {
            const char* v = value();
            if (v == nullptr) return false;
            const std::string s = v;
            if (s == "expert") {
                o.profile = runner::PilotProfile::Expert;
            } else if (s == "new") {
                o.profile = runner::PilotProfile::NewPlayer;
            } else if (s == "first") {
                o.profile = runner::PilotProfile::FirstRun;
            } else {
                return false;
            }
        } else if (a == "--verbose") {
            o.verbose = true;
        } else {
            return false;
        }
    }
    return true;
}

// One run as one line through the worker's pipe: the numbers, then the
// boss log and the failure text, each after a '|'.
using runner::StageRun;
// encode and decode both walk this table, so its order is the order on the line. An int field
// added here travels without further change; one left out does not reach the parent process.
constexpr int StageRun::*kNumbers[] = {
    &StageRun::difficulty,  &StageRun::playTime,      &StageRun::limitLeft,
    &StageRun::lowestLimit, &StageRun::totalScore,    &StageRun::grade,
    &StageRun::damageCount, &StageRun::chainMax,      &StageRun::shotCount,
    &StageRun::moveCount,   &StageRun::missileCount,  &StageRun::secondsLost,
    &StageRun::bananas,     &StageRun::bossHpPercent, &StageRun::bossesSeen,
    &StageRun::bossFrames};
// Kept apart from the numbers because the member type differs; each flag travels as 0 or 1 after
// the last number.
constexpr bool StageRun::*kFlags[] = {&StageRun::cleared, &StageRun::timeOver, &StageRun::failed,
                                      &StageRun::bossAlive};

// The line reads "seed numbers flags|boss log|failure". A newline ends a record in the pipe, so
// any inside the texts becomes a space. A '|' in the failure text survives, since decode cuts only
// at the first two.
std::string encode(const StageRun& r) {
    std::string line = std::to_string(r.seed);
    for (auto field : kNumbers) line += " " + std::to_string(r.*field);
    for (auto flag : kFlags) line += r.*flag ? " 1" : " 0";
    std::string texts = r.bossLog + "|" + r.failure;
    std::replace(texts.begin(), texts.end(), '\n', ' ');
    return line + "|" + texts + "\n";
}

// Undoes encode. On false r may be partly filled and must be dropped.
bool decode(const std::string& line, StageRun& r) {
    const auto bar = line.find('|');
    // Without a first bar the second is npos as well, so one test covers both.
    const auto second = bar == std::string::npos ? bar : line.find('|', bar + 1);
    if (second == std::string::npos) return false;
    std::istringstream numbers(line.substr(0, bar));
    numbers >> r.seed;
    for (auto field : kNumbers) numbers >> r.*field;
    for (auto flag : kFlags) {
        int v = 0;
        numbers >> v;
        r.*flag = v != 0;
    }
    // One check after all the reads is enough: once an extraction fails, the stream stays failed
    // and the later ones fail too.
    if (!numbers) return false;
    r.bossLog = line.substr(bar + 1, second - bar - 1);
    r.failure = line.substr(second + 1);
    while (!r.failure.empty() && r.failure.back() == '\n') r.failure.pop_back();
    return true;
}

// Takes a copy, so sorting leaves the caller's list alone. {3, 1, 2} gives 2; {1, 2, 3, 4} has m =
// 2 and gives (2 + 3) / 2 = 2.5; an empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 == 1 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// One line per run: the outcome, the counters and each boss with how long
// it lived ("+" when it was still alive at the end).
void printRun(const runner::StageRun& r) {
    std::printf("%s\n", runner::describeRun(r).c_str());
    // Shows each run at once, even when the output goes to a file or a pipe, while workers are
    // still playing.
    std::fflush(stdout);
}

// Gathers the runs of each difficulty into lists and prints their medians, then lists the failed
// runs with their seeds so that they can be played again.
void printTable(const std::vector<runner::StageRun>& runs, const Options& o) {
    const char* profile = o.profile == runner::PilotProfile::Expert      ? "expert"
                          : o.profile == runner::PilotProfile::NewPlayer ? "new player"
                                                                         : "first run";
    std::printf("\nAutopilot balance (%s), %d runs per difficulty, seeds %llu..%llu\n", profile,
                o.runs, static_cast<unsigned long long>(o.seed),
                static_cast<unsigned long long>(o.seed + static_cast<uint64_t>(o.runs) - 1));
    // Two heading rows share the column widths of the row format below; a column added or widened
    // must change in all three.
    std::printf("%-7s %6s %6s %5s %6s %6s %6s %7s %6s %5s %5s %6s %6s %6s %6s\n", "stage", "clear",
                "t.over", "error", "time", "clock", "clock", "score", "grade", "hits", "lost",
                "banana", "chain", "chain", "boss");
    std::printf("%-7s %6s %6s %5s %6s %6s %6s %7s %6s %5s %5s %6s %6s %6s %6s\n", "", "rate", "",
                "", "median", "left", "low", "median", "median", "med.", "med.s", "med.s", "median",
                "max", "hp%left");
    for (int d = 0; d < 4; ++d) {
        std::vector<double> times, left, low, scores, grades, hits, lost, bananas, chains, bossHp;
        int total = 0, clears = 0, overs = 0, errors = 0, chainMax = 0;
        for (const auto& r : runs) {
            if (r.difficulty != d) continue;
            total += 1;
            clears += r.cleared ? 1 : 0;
            overs += r.timeOver ? 1 : 0;
            // A failed run still counts in total and in the lists for all runs, so it weighs on
            // the clear rate as well as on those medians.
            errors += r.failed ? 1 : 0;
            hits.push_back(r.damageCount);
            low.push_back(r.lowestLimit);
            lost.push_back(r.secondsLost);
            bananas.push_back(r.bananas);
            chains.push_back(r.chainMax);
            chainMax = std::max(chainMax, r.chainMax);
            // Time, clock left, score and grade come from clears only. The boss's remaining health
            // is taken only from runs that were not cleared and ended with a boss alive.
            if (r.cleared) {
                times.push_back(r.playTime);
                left.push_back(r.limitLeft);
                scores.push_back(r.totalScore);
                grades.push_back(r.grade);
            } else if (r.bossAlive) {
                bossHp.push_back(r.bossHpPercent);
            }
        }
        // With --stage the other difficulties have no runs and get no row. This also keeps the
        // division below from dividing by zero.
        if (total == 0) continue;
        char rate[16];
        // Whole-number division rounds down: 2 clears of 3 runs show as 66%.
        std::snprintf(rate, sizeof rate, "%d%%", clears * 100 / total);
        const std::string bossText =
            bossHp.empty() ? std::string("-") : std::to_string(static_cast<int>(median(bossHp)));
        // The clockText temporaries live until the end of this call, so their c_str pointers stay
        // valid while printf reads them.
        std::printf(
            "%-7s %6s %6d %5d %6s %6s %6s %7.0f %6.1f %5.1f %5.1f %6.1f %6.1f %6d %6s\n", kNames[d],
            rate, overs, errors, times.empty() ? "-" : runner::clockText(median(times)).c_str(),
            left.empty() ? "-" : runner::clockText(median(left)).c_str(),
            runner::clockText(median(low)).c_str(), median(scores), median(grades), median(hits),
            median(lost), median(bananas), median(chains), chainMax, bossText.c_str());
    }
    std::printf(
        "\nclear rate: share of runs cleared. Of the clears: time (median clear time),\n"
        "clock left (on the clock at the clear), score and grade (partial scores rated A\n"
        "or S, 0..7). Of all runs: clock low (the lowest the clock went), hits (damage\n"
        "taken), lost (seconds the hits cost), banana (seconds bananas added), chain\n"
        "(longest knock chain). boss hp%%left: the boss still on screen at a time over.\n");
    bool anyError = false;
    for (const auto& r : runs) {
        if (!r.failed) continue;
        if (!anyError) std::printf("\nerrors:\n");
        anyError = true;
        std::printf("  %s seed %llu: %s\n", kNames[r.difficulty],
                    static_cast<unsigned long long>(r.seed), r.failure.c_str());
    }
}

}  // namespace

// Splits the runs among forked workers, collects their results through one pipe each, waits for
// them, then sorts and prints. Exits with 0 only if every run was reported and none failed, 2 for
// bad arguments and 1 otherwise.
int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 2;
    }
    struct Job {
        int difficulty;
        uint64_t seed;
    };
    std::vector<Job> jobs;
    // Each difficulty gets the same seeds. The defaults give 4 * 50 = 200 jobs, seeds 1 to 50 for
    // each stage.
    for (int d = 0; d < 4; ++d) {
        if (o.stage >= 0 && d != o.stage) continue;
        for (int i = 0; i < o.runs; ++i) jobs.push_back({d, o.seed + static_cast<uint64_t>(i)});
    }

    // Workers are processes: the game keeps its state in module-level values.
    struct Worker {
        // The parent's side of a worker: fd is the read end of its pipe, and pending holds bytes
        // received after the last complete line.
        pid_t pid;
        int fd;
        std::string pending;
    };
    std::vector<Worker> workers;
    const int jobCount = static_cast<int>(jobs.size());
    // No more workers than jobs are started, so each has at least one.
    for (int w = 0; w < o.jobs && w < jobCount; ++w) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror("pipe");
            return 1;
        }
        // Anything still buffered at the fork would be copied into the child and printed twice.
        std::fflush(stdout);
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("fork");
            return 1;
        }
        if (pid == 0) {
            close(fds[0]);
            // Jobs are dealt out in turn: with 3 workers, worker 0 plays jobs 0, 3, 6 and worker 1
            // plays 1, 4, 7. No job is shared, so the workers need no contact with each other.
            for (int j = w; j < jobCount; j += o.jobs) {
                runner::StageRun r;
                // An exception becomes a failed run with its message, and the worker goes on to
                // its next job. Difficulty and seed are set by hand because the sort, the table
                // and the error list need them.
                try {
                    r = runner::playShippedStage(jobs[j].difficulty, jobs[j].seed, o.levels,
                                                 400 * 60, o.profile);
                } catch (const std::exception& e) {
                    r.difficulty = jobs[j].difficulty;
                    r.seed = jobs[j].seed;
                    r.failed = true;
                    r.failure = e.what();
                }
                const std::string line = encode(r);
                if (write(fds[1], line.data(), line.size()) < 0) _exit(1);
            }
            close(fds[1]);
            // _exit does not flush stdio, hence the flush by hand. It also skips the exit handlers
            // and static destructors the child inherited from the parent.
            std::fflush(stdout);
            _exit(0);
        }
        // The parent must close its write end before the next fork. If it or a later worker kept a
        // copy open, read would never see the end of this pipe.
        close(fds[1]);
        workers.push_back({pid, fds[0], ""});
    }

    std::vector<runner::StageRun> runs;
    // The pipes are drained one after another. A later worker may block on a full pipe until its
    // turn, but it holds up no other worker. Verbose lines therefore come grouped by worker: 4
    // runs with 2 jobs print seeds 1, 3, 2, 4.
    for (auto& w : workers) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(w.fd, buffer, sizeof buffer)) > 0) {
            w.pending.append(buffer, static_cast<std::size_t>(n));
            std::size_t nl;
            // A read can end in the middle of a line or bring several. Only complete lines are
            // decoded, and the rest waits in pending for the next read.
            while ((nl = w.pending.find('\n')) != std::string::npos) {
                runner::StageRun r;
                // A line that does not decode is dropped here and shows up later, when the number
                // of runs is compared with jobCount.
                if (decode(w.pending.substr(0, nl + 1), r)) {
                    if (o.verbose) printRun(r);
                    runs.push_back(r);
                }
                w.pending.erase(0, nl + 1);
            }
        }
        close(w.fd);
    }
    int failedWorkers = 0;
    for (auto& w : workers) {
        int status = 0;
        // Waits only after every pipe has been read to its end; a worker blocked on a full pipe
        // would otherwise never exit. A worker ended by a signal counts as failed, like one with a
        // nonzero exit status.
        waitpid(w.pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failedWorkers += 1;
    }
    // Sort back into job order so the table does not depend on the workers.
    std::sort(runs.begin(), runs.end(), [](const runner::StageRun& a, const runner::StageRun& b) {
        return a.difficulty != b.difficulty ? a.difficulty < b.difficulty : a.seed < b.seed;
    });
    printTable(runs, o);
    // The table is printed even when runs are missing, so this line tells the reader that it rests
    // on fewer runs than asked for.
    if (failedWorkers > 0 || static_cast<int>(runs.size()) != jobCount) {
        std::printf("\n%d of %d runs reported; %d worker(s) failed\n",
                    static_cast<int>(runs.size()), jobCount, failedWorkers);
        return 1;
    }
    // All runs arrived, but one that ended in an error still makes the exit status 1, so a calling
    // script notices it. A run that merely was not cleared does not.
    for (const auto& r : runs) {
        if (r.failed) return 1;
    }
    return 0;
}
