#pragma once

namespace platform {

// Told by the application of every error box it shows, in the same way for each: once as the box
// opens and once as it closes. Another box may open while one is up.
class ErrorBoxListener {
public:
    virtual ~ErrorBoxListener() = default;
    virtual void OnErrorBoxOpened() noexcept = 0;
    virtual void OnErrorBoxClosed() noexcept = 0;
};

} // namespace platform
