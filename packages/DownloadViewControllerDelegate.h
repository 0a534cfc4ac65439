#pragma once

// Told after each package has been installed, whether or not the download screen is shown.
class DownloadViewControllerDelegate {
public:
    virtual ~DownloadViewControllerDelegate() = default;
    virtual void didFinishDownload() = 0;
};
