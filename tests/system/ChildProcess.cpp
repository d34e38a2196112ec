// SPDX-License-Identifier: MIT
// Starting, watching and ending the processes a system test works with.
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace clipview::systemtest {
namespace {

ExitStatus FromWaitStatus(int raw)
{
    ExitStatus status;
    if (WIFEXITED(raw)) {
        status.exited = true;
        status.code = WEXITSTATUS(raw);
    } else if (WIFSIGNALED(raw)) {
        status.signal = WTERMSIG(raw);
        status.coreDumped = WCOREDUMP(raw);
    }
    return status;
}

std::vector<std::string> ChangedEnvironment(const EnvironmentChanges& changes)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (!changes.contains(text.substr(0, text.find('='))))
            result.push_back(text);
    }
    for (const auto& [name, value] : changes)
        if (value)
            result.push_back(name + "=" + *value);
    return result;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The process group of a process, while it exists or is a zombie; 0 once it is gone.
pid_t GroupOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The command's name may hold spaces and parentheses: the fields start after the last ')'.
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    char state = 0;
    pid_t parent = 0;
    pid_t group = 0;
    fields >> state >> parent >> group;
    return group;
}

// This process's own children, leftovers adopted as their subreaper among them. Each thread
// keeps the children it started, so every thread's list is read.
std::vector<pid_t> OwnChildren()
{
    std::vector<pid_t> children;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream list(task.path() / "children");
        for (pid_t child = 0; list >> child;)
            children.push_back(child);
    }
    return children;
}

// Kills and reaps every child of this process in the group, and again for those their deaths
// hand over, until none is left. A child's id cannot be reused before it is reaped, so no other
// test's process can be hit.
void EndGroupLeftovers(pid_t group)
{
    for (bool found = true; found;) {
        found = false;
        for (const pid_t child : OwnChildren())
            if (GroupOf(child) == group) {
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
                found = true;
            }
    }
}

// Whatever a started program leaves running when it ends (a bus, a compositor's helper) is handed
// to this process rather than to init, so it can be found and ended here.
void AdoptLeftovers()
{
    static const bool adopted = prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
    if (!adopted)
        throw std::runtime_error("cannot become the subreaper of the test's processes");
}

} // namespace

std::string Describe(const ExitStatus& status)
{
    std::ostringstream text;
    if (status.exited)
        text << "exit code " << status.code;
    else
        text << "signal " << status.signal << (status.coreDumped ? " (core dumped)" : "");
    return text.str();
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& outputStem,
                           const EnvironmentChanges& environment)
    : outputPath_(outputStem.string() + ".out"), errorPath_(outputStem.string() + ".err")
{
    AdoptLeftovers();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> arguments = argv;
    std::vector<std::string> variables = ChangedEnvironment(environment);
    std::vector<char*> argumentPointers = Pointers(arguments);
    std::vector<char*> variablePointers = Pointers(variables);
    // A group of its own, so that ending it ends whatever it started too: a compositor's helpers,
    // or the bus that dbus-run-session runs beside its command.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const int error = posix_spawn(&pid_, argv.at(0).c_str(), &actions, &attributes, argumentPointers.data(),
                                  variablePointers.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + argv.at(0) + ": " + std::strerror(error));
}

// A test that failed half-way must not leave its program behind on the display, nor anything
// the program started and left running when it ended. The group is signalled as a whole only
// while its leader is unreaped, since until then no new process can take the group's id.
ChildProcess::~ChildProcess()
{
    if (!status_) {
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    EndGroupLeftovers(pid_);
}

bool ChildProcess::Running()
{
    return !WaitForExit(std::chrono::milliseconds(0));
}

std::optional<ExitStatus> ChildProcess::WaitForExit(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!status_) {
        int raw = 0;
        const pid_t ended = waitpid(pid_, &raw, WNOHANG);
        if (ended == pid_)
            status_ = FromWaitStatus(raw);
        else if (std::chrono::steady_clock::now() >= deadline)
            break;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
}

void ChildProcess::Signal(int signal)
{
    if (!status_)
        kill(-pid_, signal);
}

std::string ChildProcess::Output() const
{
    return ReadFile(outputPath_);
}

std::string ChildProcess::Errors() const
{
    return ReadFile(errorPath_);
}

bool ChildProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Output().find(text) == std::string::npos) {
        if (!Running() || std::chrono::steady_clock::now() >= deadline)
            return Output().find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

ScratchDir::ScratchDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "clipview-system.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch folder");
    path_ = pattern;
}

ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace clipview::systemtest
