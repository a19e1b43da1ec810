// The loopback catalog server on its own: serves the level sets of a folder on 127.0.0.1 until
// it is interrupted. Prints the catalog URL to set as the game's "Catalog URL".
//
//   catalog-server <folder> [port]
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "LoopbackCatalogServer.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <folder> [port]\n", argv[0]);
        return 2;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(argv[1], error)) {
        std::fprintf(stderr, "%s: not a folder: %s\n", argv[0], argv[1]);
        return 2;
    }
    const long port = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
    if (port < 0 || port > 65535) {
        std::fprintf(stderr, "%s: not a port: %s\n", argv[0], argv[2]);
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
        std::fprintf(stderr, "%s: cannot listen on 127.0.0.1:%ld\n", argv[0], port);
        return 1;
    }
    std::printf("%s\n", server.GetURL("/catalog").c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&stops, &received);
    server.Stop();
    return 0;
}
