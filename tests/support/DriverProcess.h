#pragma once
// The real program headless under the driver, talked to one request at a time, for journeys whose
// next step depends on what the last answer said (where a cell lies, which label it shows). The
// process ends with a "quit" when this object goes (or at once with Kill, as a phone ends an app);
// `userData` is its writable data folder.
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

class DriverProcess {
public:
    DriverProcess(const std::string& userData, const std::string& extraArgs = "") {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            close(in[1]);
            close(out[0]);
            const std::string cmd = "exec " + std::string(QUILTRA_BINARY_DIR) +
                                    "/quiltra --headless --driver --user-data " + userData + " " + extraArgs +
                                    " 2>/dev/null";
            execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = fdopen(in[1], "w");
        from_ = fdopen(out[0], "r");
    }
    ~DriverProcess() {
        if (to_) {
            Send({{"cmd", "quit"}});
            fclose(to_);
        }
        if (from_) fclose(from_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;

    bool running() const { return to_ && from_; }

    // Ends the program with SIGKILL, wherever it is: nothing of its own runs after this.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        if (to_) fclose(to_);
        if (from_) fclose(from_);
        to_ = from_ = nullptr;
    }

    // Sends one request and reads its answer (null when the program has gone).
    nlohmann::json Send(nlohmann::json request) {
        if (!running()) return nullptr;
        request["id"] = ++id_;
        const std::string line = request.dump() + "\n";
        std::fputs(line.c_str(), to_);
        std::fflush(to_);
        char buffer[1 << 20];
        while (std::fgets(buffer, sizeof buffer, from_)) {
            nlohmann::json answer = nlohmann::json::parse(buffer, nullptr, false);
            if (answer.is_object() && answer.value("id", -1) == id_) return answer;
        }
        return nullptr;
    }

private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
    int id_ = 0;
};

} // namespace TestSupport
