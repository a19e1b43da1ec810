// The loopback catalog server on its own: serves the level sets of a folder on 127.0.0.1 until
// it is interrupted. Prints the catalog URL to set as the game's "Catalog URL".
//
//   catalog-server [--log <file>] <folder> [port]
//
// With --log, once stopped it writes what it was asked: a line for each request ("POST /catalog",
// the path as sent), and each ratings text a rate request carried into a file of its own beside
// the log ("<file>.ratings-1", "<file>.ratings-2", ...).
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LoopbackCatalogServer.h"

namespace {

bool WriteLog(const CLoopbackCatalogServer& server, const std::string& log)
{
    std::ofstream out(log, std::ios::binary | std::ios::trunc);
    for (const CRecordedRequest& request : server.GetRequests())
        out << request.m_Method << ' ' << request.m_Path << '\n';
    const std::vector<std::string> ratings = server.GetRatingsReceived();
    for (size_t i = 0; i < ratings.size(); ++i) {
        std::ofstream text(log + ".ratings-" + std::to_string(i + 1), std::ios::binary | std::ios::trunc);
        text << ratings[i];
        if (!text.flush())
            return false;
    }
    return bool(out.flush());
}

}  // namespace

int main(int argc, char** argv)
{
    const char* const program = argv[0];
    std::string log;
    if (argc >= 3 && std::strcmp(argv[1], "--log") == 0) {
        log = argv[2];
        argc -= 2;
        argv += 2;
    }
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s [--log <file>] <folder> [port]\n", program);
        return 2;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(argv[1], error)) {
        std::fprintf(stderr, "%s: not a folder: %s\n", program, argv[1]);
        return 2;
    }
    const long port = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
    if (port < 0 || port > 65535) {
        std::fprintf(stderr, "%s: not a port: %s\n", program, argv[2]);
        return 2;
    }
    // Interrupts are waited for here, not delivered to the serving thread.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    CLoopbackCatalogServer server;
    server.ServeFolder(argv[1]);
    if (!server.Start(uint16_t(port))) {
        std::fprintf(stderr, "%s: cannot listen on 127.0.0.1:%ld\n", program, port);
        return 1;
    }
    std::printf("%s\n", server.GetURL("/catalog").c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&stops, &received);
    server.Stop();
    if (!log.empty() && !WriteLog(server, log)) {
        std::fprintf(stderr, "%s: cannot write the log %s\n", program, log.c_str());
        return 1;
    }
    return 0;
}
