// pindrel_gallery: the toolkit's screens under either host, with the same command line as pindrel.

#include "platform/host/ApplicationMain.h"
#include "tests/host/gallery/GalleryDelegate.h"

int main(int argc, char** argv)
{
    return host::applicationMain(argc, argv, [] { return std::make_shared<gallery::GalleryDelegate>(); });
}
