#pragma once
// The device table written back as the link's end writes it, in one try
// with no Delete waiting beside it.

#include "link/DeviceTableStore.h"
#include "link/ReceiverDeletions.h"

namespace testsupport {

inline DeviceTableStore::State WriteTableBackOnce() {
    ReceiverDeletions none;
    return DeviceTableStore(none).Try(0);
}

}  // namespace testsupport
