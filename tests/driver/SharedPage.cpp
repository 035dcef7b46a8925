#include "tests/driver/SharedPage.h"

#include <vector>

namespace driver {

namespace {

constexpr SIZE_T PageSize = 4096;

} // namespace

SharedPage::SharedPage(DWORD processId)
    : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                           processId)) {
    if (!process_)
        throw std::runtime_error("cannot open the other process");
    // A page free there may be taken here: it is kept there while the next one is tried, so
    // that the other process does not offer the same one again, and given back at the end.
    std::vector<void*> taken;
    for (int attempt = 0; attempt < 64 && local_ == nullptr; ++attempt) {
        void* const remote = VirtualAllocEx(process_.Get(), nullptr, PageSize,
                                            MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (remote == nullptr)
            break;
        local_ = VirtualAlloc(remote, PageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (local_ == nullptr)
            taken.push_back(remote);
    }
    for (void* const page : taken)
        VirtualFreeEx(process_.Get(), page, 0, MEM_RELEASE);
    if (local_ == nullptr)
        throw std::runtime_error("no address is free in both processes");
}

SharedPage::~SharedPage() {
    VirtualFreeEx(process_.Get(), local_, 0, MEM_RELEASE);
    VirtualFree(local_, 0, MEM_RELEASE);
}

} // namespace driver
