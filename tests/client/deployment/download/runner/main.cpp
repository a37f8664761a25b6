#include "client/deployment/aria2w/Download.h"

#include <cstdlib>
#include <iostream>

// An application to be killed: downloads a metalink's file into a folder and prints the bytes that have arrived.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: aria2w_runner METALINK FOLDER\n";
        return EXIT_FAILURE;
    }
    qv::aria2w::Download download(argv[1]);
    download.set_download_directory(argv[2]);
    download.set_progress_callback([](std::uint64_t completed, std::uint64_t) { std::cout << completed << std::endl; });

    auto const result = download.make_handle().start();
    return std::holds_alternative<qv::aria2w::DownloadResult::Success>(result.outcome) ? EXIT_SUCCESS : EXIT_FAILURE;
}
