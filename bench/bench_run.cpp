// Runs one program with its standard output into a file and prints its CPU time and peak memory.
// Usage: bench_run OUTPUT PROGRAM [ARG...]   prints "cpu_ms max_rss_kb exit_code"
//
// A process started straight from the benchmark inherits the benchmark's own peak memory: Linux
// carries the high-water mark across exec, and posix_spawn shares the parent's memory until then.
// This small launcher forks with little memory of its own, so the figure is the program's.
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_run OUTPUT PROGRAM [ARG...]\n");
        return 2;
    }
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        const int fd = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, 1) < 0)
            _exit(126);
        close(fd);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage ru{};
    if (wait4(pid, &status, 0, &ru) != pid)
        return 1;
    const double cpuMs = (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 +
                         (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
    std::printf("%.3f %ld %d\n", cpuMs, ru.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}
