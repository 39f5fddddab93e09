#include "support/DiskSyncCounter.h"

#include <atomic>
#include <dlfcn.h>

namespace {

std::atomic<int> gSyncs{0};

using SyncCall = int (*)(int);

// The C library's own call, found past this program's definition of the same name.
SyncCall libraryCall(const char* name) {
    return reinterpret_cast<SyncCall>(dlsym(RTLD_NEXT, name));
}

} // namespace

int DiskSyncCount() {
    return gSyncs.load();
}

extern "C" int fsync(int fd) {
    static const SyncCall call = libraryCall("fsync");
    ++gSyncs;
    return call(fd);
}

extern "C" int fdatasync(int fd) {
    static const SyncCall call = libraryCall("fdatasync");
    ++gSyncs;
    return call(fd);
}
