#pragma once
// The framework test host in a folder of its own: the host program is hard-linked (or copied)
// into a new temporary folder, so that its configuration file, debug log and the files it writes
// belong to this test alone, and is started there with a script of steps (see the host's source).
// The desktop's folders are the test's own too: the configuration goes to config/sondrel/ and
// the debug log and error reports to state/sondrel/ inside the folder.

#include <gtest/gtest.h>

#include "SondrelProgramText.h"
#include "SondrelTempFolder.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

class HostFolder {
public:
    // The desktop's folders inside the root, and the host's configuration file there.
    static constexpr const char *ConfigurationFolder = "config/sondrel/";
    static constexpr const char *StateFolder = "state/sondrel/";
    static constexpr const char *ConfigurationName = "config/sondrel/Framework Test Host.cfg";

    HostFolder() {
        std::string pattern = sondrel_test::TempPattern("kvf-host-XXXXXX");
        Root = sondrel_test::MadeTempFolder(pattern);
        std::error_code ec;
        std::filesystem::create_hard_link(FRAMEWORK_TEST_HOST, Root / "host", ec);
        if (ec)
            std::filesystem::copy_file(FRAMEWORK_TEST_HOST, Root / "host");
    }
    ~HostFolder() {
        std::error_code ec;
        std::filesystem::remove_all(Root, ec);
    }

    // Runs the host with the script's lines; answers its exit code. The files it wrote in the
    // previous run stay, but for the stage and report records, which start afresh.
    int Run(const std::vector<std::string> &script) {
        std::filesystem::remove(Root / "stages.txt");
        std::filesystem::remove(Root / "report.txt");
        std::ofstream out(Root / "host-script.txt");
        for (const std::string &line : script)
            out << line << '\n';
        out.close();
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir("/") != 0)
                _exit(126);
            setenv("SONDREL_DISPLAY", "headless", 1);
            setenv("XDG_CONFIG_HOME", (Root / "config").c_str(), 1);
            setenv("XDG_STATE_HOME", (Root / "state").c_str(), 1);
            const std::string program = (Root / "host").string();
            execl(program.c_str(), program.c_str(), nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs the host with arguments and its environment changed (a name with a value, or without
    // one to remove the variable), from the root folder and without a script; answers its exit
    // code with its standard output and error.
    using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;
    int RunCommand(const std::vector<std::string> &arguments, const Environment &changes, std::string *out,
                   std::string *err) {
        std::filesystem::remove(Root / "host-script.txt");
        const std::string outFile = (Root / "stdout.txt").string(), errFile = (Root / "stderr.txt").string();
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir("/") != 0 || !freopen(outFile.c_str(), "w", stdout) ||
                !freopen(errFile.c_str(), "w", stderr))
                _exit(126);
            for (const auto &change : changes) {
                if (change.second)
                    setenv(change.first.c_str(), change.second->c_str(), 1);
                else
                    unsetenv(change.first.c_str());
            }
            const std::string program = (Root / "host").string();
            std::vector<char *> argv{const_cast<char *>(program.c_str())};
            for (const std::string &a : arguments)
                argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        *out = Text("stdout.txt");
        *err = Text("stderr.txt");
        std::filesystem::remove(outFile);
        std::filesystem::remove(errFile);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The names of the files in the root folder, but the host itself.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(Root))
            if (entry.path().filename() != "host")
                names.push_back(std::filesystem::relative(entry.path(), Root).string());
        return names;
    }

    std::filesystem::path File(const std::string &name) const { return Root / name; }
    std::filesystem::path Configuration() const { return Root / ConfigurationName; }
    std::string Text(const std::string &name) const {
        std::ifstream in(Root / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string &name, const std::string &bytes) const {
        std::filesystem::create_directories((Root / name).parent_path());
        std::ofstream(Root / name, std::ios::binary) << bytes;
    }
    std::vector<std::string> Lines(const std::string &name) const {
        std::vector<std::string> lines;
        std::istringstream in(Text(name));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The values of the report lines that begin with the word, in order.
    std::vector<std::string> Reported(const std::string &word) const {
        std::vector<std::string> values;
        for (const std::string &line : Lines("report.txt"))
            if (line.rfind(word + " ", 0) == 0)
                values.push_back(line.substr(word.size() + 1));
        return values;
    }
    // The program's debug log of its last run, as UTF-8 (the program writes it in its code page).
    std::string DebugLog() const {
        return sondrel_test::SystemText(Text(std::string(StateFolder) + "host.log"));
    }

    std::filesystem::path Root;
};
