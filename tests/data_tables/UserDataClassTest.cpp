/*
 * Checks a player's record, UserDataClass, and eventclass, the subscriber list through which it
 * announces changes. Setters store a value and then raise the matching holder; Listener turns
 * those raises into a list of names, so a test can compare both which holders fired and in what
 * order. The level-up tests also need a live ERDTable_Manager, which AbilityFixture puts into a
 * world. The eventclass tests then cover order, duplicates, removal during a raise and destroyed
 * subscribers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/ERDTable_Manager.h"
#include "game/data/UserDataClass.h"
#include "platform/core/World.h"

namespace {

using Lines = std::vector<std::string>;

/// Subscribes to every holder of a record and writes the holder's name each time it is raised.
struct Listener {
    Lines log;
    void bgm() { log.push_back("bgm"); }
    void effect() { log.push_back("effect"); }
    void ad() { log.push_back("ad"); }
    void bows() { log.push_back("bows"); }
    void selected() { log.push_back("selected"); }
    void strlv() { log.push_back("strlv"); }
    void strup() { log.push_back("strup"); }
    void strexp() { log.push_back("strexp"); }
    void castle() { log.push_back("castle"); }
    void coin() { log.push_back("coin"); }
    void stage() { log.push_back("stage"); }

    // Asking for a holder creates it where it does not exist yet, as with the coin holder. The
    // subscriptions refer to this object, so it must stay in place while u can still raise them.
    void subscribe(UserDataClass& u) {
        u.is_BgmSoundoffchange_Event().add(this, &Listener::bgm);
        u.is_EffectSoundoffchange_Event().add(this, &Listener::effect);
        u.left_rewardad_timechange_Event().add(this, &Listener::ad);
        u.bowlistchanged_Event().add(this, &Listener::bows);
        u.selectedBowNumchange_Event().add(this, &Listener::selected);
        u.STRlVchange_Event().add(this, &Listener::strlv);
        u.strlvUp_Event().add(this, &Listener::strup);
        u.strexpchange_Event().add(this, &Listener::strexp);
        u.CastlelVchange_Event().add(this, &Listener::castle);
        u.coinevent().add(this, &Listener::coin);
        u.stageNumchange_Event().add(this, &Listener::stage);
    }
};

/// A live table holder whose ability rows need 100, then 200, then 300 EXP.
struct AbilityFixture : ::testing::Test {
    bh::World world;
    // The fourth value in each row is the EXP threshold, 100 * i. The table is in place before a
    // test makes its first record, and the three rows make level 3 the top.
    void SetUp() override {
        auto table = std::make_shared<Per_AbilityLv>();
        for (int i = 1; i <= 3; ++i) table->param.push_back({i, 10.0 * i, 0, 100.0 * i, 1, 1});
        auto& m = world.create_object("tables").add_component<ERDTable_Manager>();
        m.per_abilitylv_Table = table;
    }
};

}  // namespace

// The level fields start at 0 and the getters report 1, so reading a level leaves the stored 0
// alone.
TEST(UserDataClass, NewRecordReadsLevelOneThroughClampingGettersAndHasNoCoinHolder) {
    UserDataClass u;
    EXPECT_EQ(u.STRLv, 0);
    EXPECT_EQ(u.Get_STRlV(), 1);
    EXPECT_EQ(u.castleLv, 0);
    EXPECT_EQ(u.Get_CastlelV(), 1);
    EXPECT_EQ(u.Get_stageNum(), 0);
    EXPECT_EQ(u.coin(), 0);
    EXPECT_FALSE(u.Get_is_BgmSoundoff());
    EXPECT_TRUE(u.pri_STRlVchange_Event);
    EXPECT_FALSE(u.CoinEvent);
    // Called for its side effect: the first access makes the holder that was null just before.
    u.coinevent();
    EXPECT_TRUE(u.CoinEvent);
}

TEST(UserDataClass, EverySetterStoresThenRaisesItsOwnHolderEvenWhenUnchanged) {
    UserDataClass u;
    Listener l;
    l.subscribe(u);
    // Each callback reads the stored value: it must already be there when the holder is raised.
    int seen_stage = -1;
    // A log of names cannot show whether the store came first, so this subscriber reads the record
    // from within the callback.
    struct StageReader {
        UserDataClass* u;
        int* seen;
        void read() { *seen = u->Get_stageNum(); }
    } reader{&u, &seen_stage};
    u.stageNumchange_Event().add(&reader, &StageReader::read);

    // A new record already holds false, and the coin amount below is already 0; both are raised
    // all the same.
    u.Set_is_BgmSoundoff(false);
    u.Set_is_EffectSoundoff(true);
    u.Set_left_rewardad_time(-3);
    u.addBow(0);
    u.Set_selectedBowNum(4);
    // Setting the level directly raises strlv without strup, which belongs to a level gained
    // through EXP.
    u.Set_STRlV(1);
    u.Set_CastlelV(7);
    u.coin(0);
    u.Set_stageNum(12);
    EXPECT_EQ(l.log, (Lines{"bgm", "effect", "ad", "bows", "selected", "strlv", "castle", "coin", "stage"}));
    EXPECT_EQ(seen_stage, 12);
    EXPECT_EQ(u.Get_left_rewardad_time(), -3);
    EXPECT_EQ(u.Get_selectedBowNum(), 4);
}

TEST(UserDataClass, LevelSettersClampToOneAndCoinRoundsTowardMinusInfinity) {
    struct Case {
        int32_t in;
        int32_t stored;
    };
    // The clamp works on the stored field and not just in the getter, and a clamped value still
    // raises its holder once. INT32_MAX passes through unchanged.
    for (Case c :
         {Case{0, 1}, Case{-5, 1}, Case{INT32_MIN, 1}, Case{1, 1}, Case{9, 9}, Case{INT32_MAX, INT32_MAX}}) {
        UserDataClass u;
        Listener l;
        l.subscribe(u);
        u.Set_STRlV(c.in);
        u.Set_CastlelV(c.in);
        EXPECT_EQ(u.STRLv, c.stored) << c.in;
        EXPECT_EQ(u.castleLv, c.stored) << c.in;
        EXPECT_EQ(l.log, (Lines{"strlv", "castle"}));
    }
    struct CoinCase {
        double in, stored;
    };
    // Rounding down differs from cutting off the fraction below zero: -0.5 becomes -1, not 0. At
    // 1e15 a double still holds the half, so the last case has a real fraction to drop.
    for (CoinCase c : {CoinCase{10.7, 10}, CoinCase{-0.5, -1}, CoinCase{-2.0, -2}, CoinCase{0.9999, 0},
                       CoinCase{1e15 + 0.5, 1e15}}) {
        UserDataClass u;
        u.coin(c.in);
        EXPECT_EQ(u.coin(), c.stored) << c.in;
    }
}

TEST_F(AbilityFixture, ExpLevelUpRaisesLevelThenLevelUpThenExpAndGainsOneLevelPerCall) {
    UserDataClass u;
    Listener l;
    l.subscribe(u);
    // The unset level counts as 1, whose threshold is 100: 250 - 100 leaves 150 at level 2.
    u.Set_STRExp(250);
    EXPECT_EQ(u.Get_STRlV(), 2);
    EXPECT_DOUBLE_EQ(u.Get_STRExp(), 150);
    EXPECT_EQ(l.log, (Lines{"strlv", "strup", "strexp"}));

    // The next call tests the 150 against level 2's threshold of 200: no level.
    l.log.clear();
    // Adding nothing still runs the threshold test and raises strexp.
    u.STRexp_up(0);
    EXPECT_EQ(u.Get_STRlV(), 2);
    EXPECT_EQ(l.log, (Lines{"strexp"}));

    // Far above two thresholds: still one level, the rest stays.
    l.log.clear();
    u.STRexp_up(1000);
    EXPECT_EQ(u.Get_STRlV(), 3);
    // 150 + 1000 = 1150, less level 2's 200, leaves 950. That is above level 3's 300 as well, yet
    // one call gives one level.
    EXPECT_DOUBLE_EQ(u.Get_STRExp(), 950);
    EXPECT_EQ(l.log, (Lines{"strlv", "strup", "strexp"}));

    // Exactly on the threshold counts as reached.
    UserDataClass v;
    v.Set_STRExp(100);
    EXPECT_EQ(v.Get_STRlV(), 2);
    EXPECT_DOUBLE_EQ(v.Get_STRExp(), 0);
}

// The table's last row (level 3 here) is the top: EXP past its threshold is kept and raises no
// level, since a level without a row would make every arrow deal nothing.
TEST_F(AbilityFixture, ExpPastTheLastAbilityRowAccumulatesWithoutALevel) {
    UserDataClass u;
    u.Set_STRlV(2);
    u.Set_STRExp(250);  // level 2 needs 200
    EXPECT_EQ(u.Get_STRlV(), 3);
    // Subscribed after the climb to level 3, so the log holds just the two calls that follow.
    Listener l;
    l.subscribe(u);
    u.STRexp_up(350);  // level 3 needs 300, but there is no level 4
    u.STRexp_up(1e9);
    EXPECT_EQ(u.Get_STRlV(), 3);
    // The climb left 250 - 200 = 50; then 50 + 350 = 400, and nothing is taken off for the 300
    // that was passed.
    EXPECT_DOUBLE_EQ(u.Get_STRExp(), 1e9 + 400);
    EXPECT_EQ(l.log, (Lines{"strexp", "strexp"}));
}

TEST(UserDataClass, LoadedRecordCreatesHoldersOnFirstAccessAndSettersRaiseNothingYet) {
    // AsLoaded gives a record whose holders and bow list are null, unlike the default constructor,
    // which makes the stage holder at once.
    UserDataClass u{UserDataClass::AsLoaded{}};
    EXPECT_FALSE(u.pri_stageNumchange_Event);
    EXPECT_FALSE(u.CurrentBowList);
    // The setter goes through the accessor, so it creates the holder and raises it with no one
    // subscribed.
    u.Set_stageNum(3);
    ASSERT_TRUE(u.pri_stageNumchange_Event);
    EXPECT_TRUE(u.pri_stageNumchange_Event->evevent.empty());
    EXPECT_EQ(&u.stageNumchange_Event(), u.pri_stageNumchange_Event.get());

    // Reading a missing bow list yields one that already owns bow 0.
    EXPECT_EQ(u.currentBowList(), (std::vector<int32_t>{0}));
    u.addBow(3);
    u.addBow(0);
    u.addBow(3);
    // Bow 3 is appended once; adding 0 or 3 again changes nothing, so the list keeps its order
    // without duplicates.
    EXPECT_EQ(*u.CurrentBowList, (std::vector<int32_t>{0, 3}));
}

TEST(UserDataClass, StageAndEventLookupsReturnTheFirstStoredEntryForChangeInPlace) {
    UserDataClass u;
    // Two entries share stage 2, so the lookup has to choose: the earlier, with count 5, must win
    // over the one with 9.
    for (auto [stage, count] : {std::pair{0, 1}, std::pair{2, 5}, std::pair{2, 9}}) {
        auto e = std::make_shared<Userdata_PerStage>();
        e->stageNum = stage;
        e->defeatCount = count;
        u.UserStageList.push_back(e);
    }
    u.UserEventList.push_back(std::make_shared<Userdata_DefeatEventData>(Userdata_DefeatEventData{4, false}));

    ASSERT_TRUE(u.get_userstagelist(2));
    EXPECT_EQ(u.get_userstagelist(2)->defeatCount, 5);
    u.get_userstagelist(2)->defeatCount += 1;
    // The lookup hands out the stored entry itself, so the change from 5 to 6 shows in the list.
    EXPECT_EQ(u.UserStageList[1]->defeatCount, 6);
    // An absent entry gives null, so callers must test the result before using it.
    EXPECT_EQ(u.get_userstagelist(1), nullptr);
    EXPECT_FALSE(u.is_userstagedata_exist(7));
    EXPECT_TRUE(u.is_userdefeateventdata_exist(4));
    EXPECT_EQ(u.get_userdefeateventdata(0), nullptr);
}

TEST(eventclass, RaisesInSubscriptionOrderAndRemovesTheMostRecentIdenticalEntry) {
    Lines log;
    struct Sub {
        Lines* log;
        std::string name;
        void a() { log->push_back(name + ".a"); }
        void b() { log->push_back(name + ".b"); }
    } x{&log, "x"}, y{&log, "y"};
    eventclass e;
    e.go_event();  // empty: nothing
    e.add(&x, &Sub::a);
    e.add(&y, &Sub::a);
    e.add(&x, &Sub::b);
    // The same object and method may be subscribed twice, and each entry is called.
    e.add(&x, &Sub::a);
    e.go_event();
    EXPECT_EQ(log, (Lines{"x.a", "y.a", "x.b", "x.a"}));

    log.clear();
    // Which copy goes shows in the order: removing the first x.a would leave y.a, x.b, x.a.
    e.remove(&x, &Sub::a);  // the last x.a goes, the first stays
    // Both object and method must match; y.a and x.b each share just one of them with this pair
    // and stay.
    e.remove(&y, &Sub::b);  // never added: nothing
    e.go_event();
    EXPECT_EQ(log, (Lines{"x.a", "y.a", "x.b"}));

    log.clear();
    e.remove(&x, &Sub::a);
    e.go_event();
    EXPECT_EQ(log, (Lines{"y.a", "x.b"}));
}

TEST(eventclass, ACallbackThatUnsubscribesWhileRaisedChangesTheNextRaiseOnly) {
    struct Self {
        eventclass* e;
        int calls = 0;
        void once() {
            ++calls;
            // Changes the list in the middle of a raise. The raise under way must still reach b
            // after a has removed itself, so it cannot depend on the list staying as it was.
            e->remove(this, &Self::once);
        }
    };
    eventclass e;
    Self a{&e}, b{&e};
    e.add(&a, &Self::once);
    e.add(&b, &Self::once);
    e.go_event();
    // Both entries removed themselves in the first raise, so this one calls nobody and each count
    // stays at 1.
    e.go_event();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    EXPECT_TRUE(e.evevent.empty());
}

TEST(eventclass, ADestroyedComponentIsSkippedAndTheOthersStillHearTheRaise) {
    struct Shown : bh::Component {
        // Points to a counter in the test, which can be read after the component is gone.
        int* calls = nullptr;
        void coinchanged() { ++*calls; }
    };
    int gone_calls = 0, kept_calls = 0;
    bh::World w;
    UserDataClass u;
    auto& gone = w.create_object("gone").add_component<Shown>();
    auto& kept = w.create_object("kept").add_component<Shown>();
    gone.calls = &gone_calls;
    kept.calls = &kept_calls;
    u.coinevent().add(&gone, &Shown::coinchanged);  // never unsubscribes
    u.coinevent().add(&kept, &Shown::coinchanged);
    u.coin(5);
    EXPECT_EQ(gone_calls, 1);

    w.destroy(gone.game_object());
    // Until this step the component still exists, so raising before it would not test a destroyed
    // subscriber.
    w.step();  // destruction happens at the end of the frame
    u.coin(6);
    EXPECT_EQ(gone_calls, 1) << "a destroyed subscriber must not be called";
    EXPECT_EQ(kept_calls, 2);
    // Removing a live subscriber must still work with the destroyed one subscribed ahead of it.
    u.coinevent().remove(&kept, &Shown::coinchanged);
    u.coin(7);
    EXPECT_EQ(kept_calls, 2);
}

// Raising a holder calls each subscriber once, in order, however many are subscribed (past the
// handful it gathers without a heap block too), and a method of a class with several bases is
// called on the right object.
TEST(eventclass, RaisingCallsEverySubscriberOnceInOrder) {
    struct Base {
        int pad = 0;
    };
    struct Counted : Base {
        std::vector<int>* log = nullptr;
        int id = 0;
        void heard() { log->push_back(id); }
    };
    for (int subscribed : {1, 8, 20}) {
        std::vector<int> log;
        // Sized in full before the first add, since growing the vector later would move the
        // objects the holder refers to.
        std::vector<Counted> listeners(static_cast<size_t>(subscribed));
        eventclass holder;
        for (int i = 0; i < subscribed; ++i) {
            listeners[static_cast<size_t>(i)].log = &log;
            listeners[static_cast<size_t>(i)].id = i;
            holder.add(&listeners[static_cast<size_t>(i)], &Counted::heard);
        }
        for (int i = 0; i < 3; ++i) holder.go_event();
        ASSERT_EQ(log.size(), static_cast<size_t>(3 * subscribed));
        // Each raise writes the ids 0 to subscribed - 1, so the position modulo the count gives
        // the id: with 8 subscribers, entry 9 is the second call of the second raise, id 1.
        for (size_t i = 0; i < log.size(); ++i)
            EXPECT_EQ(log[i], static_cast<int>(i) % subscribed) << subscribed;
    }
}
