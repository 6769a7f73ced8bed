#pragma once
// A forked child that talks with the test over two pipes, one character a word: the child's
// work runs in the child and its result is the child's exit status.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <tuple>

namespace testsupport {

class ForkedChild {
public:
    // Starts `work` in a forked child (given this object, to talk back); the parent goes on.
    explicit ForkedChild(const std::function<int(ForkedChild &)> &work) {
        ::signal(SIGPIPE, SIG_IGN);  // a word to a child that has ended is no failure
        if (::pipe(toChild_) != 0 || ::pipe(fromChild_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toChild_[1]);
            ::close(fromChild_[0]);
            ::_exit(work(*this));
        }
        ::close(toChild_[0]);
        ::close(fromChild_[1]);
    }
    ~ForkedChild() {
        ::close(toChild_[1]);  // the child reads the end of its words
        wait();
        ::close(fromChild_[0]);
    }
    ForkedChild(const ForkedChild &) = delete;
    ForkedChild &operator=(const ForkedChild &) = delete;

    // The parent's side: the child's next word ('\0' once it ended), a word to the child (from
    // any thread), the child killed, and the child's exit status once it has ended (-1 when
    // waited for already).
    char heard() {
        char c = 0;
        return ::read(fromChild_[0], &c, 1) == 1 ? c : '\0';
    }
    void tell(char c) { std::ignore = ::write(toChild_[1], &c, 1); }
    // The child killed at once, wherever it is (nothing of its own closed or undone), and waited for.
    void kill() {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
        wait();
    }
    int wait() {
        if (pid_ <= 0) return -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
    }

    // The child's side: a word to the test, the test's words to wait or poll on, and a wait for
    // the word `wanted` past any other (false when the test ended first).
    void say(char c) {
        if (::write(fromChild_[1], &c, 1) != 1) ::_exit(4);
    }
    int wordsFromTest() const { return toChild_[0]; }
    bool awaitWord(char wanted) {
        char c = 0;
        while (::read(toChild_[0], &c, 1) == 1)
            if (c == wanted) return true;
        return false;
    }

private:
    int toChild_[2] = {-1, -1};
    int fromChild_[2] = {-1, -1};
    pid_t pid_ = -1;
};

}  // namespace testsupport
