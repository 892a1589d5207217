// The game's identity as the app hands it over at start: the saves earlier
// versions wrote keep opening where they were, a save of another app in the
// game's folder goes aside instead of being written into (and the other way
// round), and the window carries the identity's title.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/store/store_test_support.h"
#include "game/game_identity.h"
#include "game_start.h"
#include "support/test_identity.h"

namespace chroma {
namespace {

using engine::store_test::RawDb;
using engine::store_test::TempDir;

AppOptions InFolder(const TempDir& dir) {
    AppOptions app;
    app.saveDir = dir.Path().string();
    return app;
}

// A save exactly as the game has always written it, made without the engine.
TEST(GameIdentity, ASaveOfEarlierVersionsOpensWithItsValues) {
    TempDir dir;
    {
        RawDb raw(engine::Store::DefaultFile(dir.Path()));
        raw.Exec(
            "PRAGMA journal_mode = WAL;"
            "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT, WITHOUT ROWID;"
            "PRAGMA application_id = 1129467724; PRAGMA user_version = 1;"
            "INSERT INTO kv VALUES('coin', 250), ('ballcolor', 'Blue');");
    }
    engine::World world(MakeWorldOptions(InFolder(dir), true));
    EXPECT_EQ(world.store().GetInt("coin"), 250);
    EXPECT_EQ(world.store().GetString("ballcolor"), "Blue");
    EXPECT_TRUE(dir.Find("save.db.foreign").empty());
}

TEST(GameIdentity, AnotherAppsSaveInTheGamesFolderGoesAsideBothWays) {
    struct Case {
        const char* name;
        bool gameWritesFirst;
    };
    for (const Case& c : {Case{"the game opens another app's save", false},
                          Case{"another app opens the game's save", true}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const AppOptions app = InFolder(dir);
        engine::WorldOptions game = MakeWorldOptions(app, true);
        engine::WorldOptions other = game;
        other.identity = test_support::OtherIdentity();
        const engine::WorldOptions& first = c.gameWritesFirst ? game : other;
        const engine::WorldOptions& second = c.gameWritesFirst ? other : game;
        {
            engine::World world(first);
            world.store().SetInt("coin", 41);
        }
        {
            engine::World world(second);
            EXPECT_FALSE(world.store().HasKey("coin"));
        }
        auto kept = dir.Find("save.db.foreign");
        std::erase_if(kept, [](const auto& p) {
            return p.string().ends_with("-wal") || p.string().ends_with("-shm");
        });
        ASSERT_EQ(kept.size(), 1u);
        // What the first one wrote is all there in the kept file.
        EXPECT_EQ(engine::Store::OpenFile(kept.front(), first.identity)->GetInt("coin"), 41);
    }
}

TEST(GameIdentity, TheSaveFolderAndTheWindowComeFromTheIdentity) {
    const char* oldHome = std::getenv("HOME");
    const std::optional<std::string> home =
        oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> xdg =
        oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    setenv("HOME", "/home/player", 1);
    unsetenv("XDG_DATA_HOME");
    AppOptions app;
    app.width = 720;
    app.height = 1280;
    // The folder every earlier version saved in.
    EXPECT_EQ(SaveDirectory(app, GameIdentity()), "/home/player/.local/share/chromaroll");
    EXPECT_EQ(SaveDirectory(app, test_support::OtherIdentity()),
              "/home/player/.local/share/other-app");
    EXPECT_EQ(MakeWorldOptions(app, true).saveFile, "/home/player/.local/share/chromaroll/save.db");
    if (home)
        setenv("HOME", home->c_str(), 1);
    else
        unsetenv("HOME");
    if (xdg) setenv("XDG_DATA_HOME", xdg->c_str(), 1);

#if defined(CHROMA_HAVE_DEVICE)
    for (const engine::AppIdentity* identity : {&GameIdentity(), &test_support::OtherIdentity()}) {
        const engine::WindowOptions window = MakeWindowOptions(app, *identity);
        EXPECT_EQ(window.title, identity->title);
        EXPECT_EQ(window.width, 720);
        EXPECT_EQ(window.height, 1280);
    }
#endif
    EXPECT_EQ(GameIdentity().title, "Chroma Roll");
}

}  // namespace
}  // namespace chroma
