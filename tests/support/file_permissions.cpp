/*
 * Drops the root file-override capabilities for the calling thread and restores them later, using
 * raw capget and capset calls.
 */
#include "file_permissions.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Both capabilities have numbers below 32, so only the first data word matters.
constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// Capabilities are per thread; the raw call changes only this one.
bool ChangeEffective(bool raise)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    // The call fails unless both capabilities are permitted, because only then can they be raised
    // again.
    if (syscall(SYS_capget, &header, data) != 0 || (data[0].permitted & kOverrides) != kOverrides)
        return false;
    if (raise)
        data[0].effective |= kOverrides;
    else
        data[0].effective &= ~kOverrides;
    return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

// Acts only for effective root. dropped_ records whether the destructor must raise them again.
PermissionsApply::PermissionsApply() : dropped_(geteuid() == 0 && ChangeEffective(false)) {}

PermissionsApply::~PermissionsApply()
{
    if (dropped_)
        ChangeEffective(true);
}
