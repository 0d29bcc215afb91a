#pragma once

// Makes file permissions count for this thread even when the tests run as
// root: drops the capabilities that let root read and write any file, and
// raises them again at the end of the scope. A no-op for other users, whom
// permissions already stop.
class PermissionsApply {
public:
    PermissionsApply();
    ~PermissionsApply();
    PermissionsApply(const PermissionsApply&) = delete;
    PermissionsApply& operator=(const PermissionsApply&) = delete;

private:
    bool dropped_ = false;
};
