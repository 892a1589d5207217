// Identities of made-up apps for engine tests: the engine names no app, so a
// test that saves to a file says whose save it is. Two of them, so a test can
// write a save as one app and open it as another.
#pragma once

#include "engine/platform/app_identity.h"

namespace test_support {

inline const engine::AppIdentity& TestIdentity() {
    static const engine::AppIdentity identity{
        .title = "Test Bench",
        .saveFolderName = "test-bench",
        .sqliteApplicationId = 0x54455354,  // "TEST"
        .fallbackPackageId = "org.example.testbench",
        .browserSaveFormat = "test-bench-save 1",
    };
    return identity;
}

inline const engine::AppIdentity& OtherIdentity() {
    static const engine::AppIdentity identity{
        .title = "Other App",
        .saveFolderName = "other-app",
        .sqliteApplicationId = 0x4F544852,  // "OTHR"
        .fallbackPackageId = "org.example.other",
        .browserSaveFormat = "other-app-save 1",
    };
    return identity;
}

}  // namespace test_support
