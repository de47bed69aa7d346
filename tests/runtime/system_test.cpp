/*
 * Exercises the runtime object model through small test types: TFoo and TBar cover the two
 * directions that TPersistent::Assign can take, and TRecorder logs what TComponent reports through
 * its loading and notification hooks. The tests check dynamic class names and the assignment
 * fallback with its conversion error. They also check the owner list when a child or its owner is
 * destroyed, name rules, reparenting with cycle checks, the loading and design-mode protocol, free
 * notification in both directions, and TComponentState set algebra.
 */
#include "kro/runtime/System.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/ThrowMsg.h"

using namespace kro::platform;

namespace {

class TFoo : public TPersistent {
public:
    int Value = 0;
    // Copies only from another TFoo; any other source goes to the base Assign, which the
    // assignment test shows tries the source's AssignTo and then raises EConvertError naming both
    // classes.
    void Assign(const TPersistent& Source) override {
        if (auto* f = dynamic_cast<const TFoo*>(&Source)) {
            Value = f->Value;
            return;
        }
        TPersistent::Assign(Source);
    }
};

class TBar : public TPersistent {
public:
    int Other = 0;

protected:
    // TBar knows how to copy itself into a TFoo, TFoo does not know TBar.
    void AssignTo(TPersistent& Dest) const override {
        if (auto* f = dynamic_cast<TFoo*>(&Dest)) {
            f->Value = Other;
            return;
        }
        TPersistent::AssignTo(Dest);
    }
};

class TBaz : public TPersistent {};

class TRecorder : public TComponent {
public:
    using TComponent::TComponent;
    std::vector<std::string> Log;
    TComponent* Watched = nullptr;

protected:
    // Each hook logs what IsLoading reports at that moment, so the expected "loading" then
    // "loaded" shows the flag is set before Loading runs and cleared before Loaded runs.
    void Loading() override { Log.push_back(IsLoading() ? "loading" : "?"); }
    void Loaded() override { Log.push_back(IsLoading() ? "loaded-while-loading" : "loaded"); }
    // Clearing Watched on opRemove keeps the borrowed pointer from outliving its target; the
    // logged name is empty for an unnamed component, hence the bare "insert " in the loading test.
    void Notification(TComponent* c, TOperation op) override {
        Log.push_back((op == opInsert ? "insert " : "remove ") + c->Name());
        if (op == opRemove && c == Watched) Watched = nullptr;
    }
};

}  // namespace

TEST(TObject, ClassNameIsUnqualifiedDynamicName) {
    TFoo f;
    const TObject& o = f;
    EXPECT_EQ(o.ClassName(), "TFoo");
    TComponent c(nullptr);
    EXPECT_EQ(c.ClassName(), "TComponent");
}

TEST(TPersistent, AssignUsesDestinationThenSourceThenRaises) {
    TFoo a, b;
    b.Value = 7;
    a.Assign(b);
    EXPECT_EQ(a.Value, 7);

    TBar bar;
    bar.Other = 9;
    a.Assign(bar);  // through TBar::AssignTo
    EXPECT_EQ(a.Value, 9);

    TBaz baz;
    EXPECT_THROW_MSG(a.Assign(baz), EConvertError, "Cannot assign a TBaz to a TFoo");
    EXPECT_THROW_MSG(baz.Assign(a), EConvertError, "Cannot assign a TFoo to a TBaz");
}

TEST(TComponent, OwnerListNeverDangles) {
    // The owner is a TRecorder so that its log records the removal when a child is destroyed.
    auto owner = std::make_unique<TRecorder>(nullptr);
    auto a = std::make_unique<TComponent>(owner.get());
    auto b = std::make_unique<TComponent>(owner.get());
    a->SetName("A");
    b->SetName("B");
    ASSERT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(owner->Components(0), a.get());
    // FindComponent ignores case: "b" finds the component named "B".
    EXPECT_EQ(owner->FindComponent("b"), b.get());

    a.reset();  // a component leaving tells its owner
    ASSERT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(owner->Components(0), b.get());
    EXPECT_EQ(owner->Log.back(), "remove A");
    // After the removal only index 0 is valid, and the message carries the bad index.
    EXPECT_THROW_MSG(owner->Components(1), EComponentError, "List index out of bounds (1)");

    owner.reset();  // the owner does not delete b; b just loses its owner
    EXPECT_EQ(b->Owner(), nullptr);
    EXPECT_EQ(b->Name(), "B");
}

TEST(TComponent, NamesAreIdentifiersUniqueWithinOwner) {
    TComponent owner(nullptr);
    TComponent a(&owner), b(&owner);
    a.SetName("Chart1");
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"1Chart", "Component name \"1Chart\" is not a valid identifier"},
        {"Chart 2", "Component name \"Chart 2\" is not a valid identifier"},
        {"CHART1", "A component named CHART1 already exists"},
    };
    // Each rejected name must leave b unnamed: a failed SetName changes nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW_MSG(b.SetName(c.name), EComponentError, c.message);
        EXPECT_EQ(b.Name(), "");
    }
    b.SetName("_chart2");
    EXPECT_EQ(b.Name(), "_chart2");
    a.SetName("CHART1");  // renaming itself with other case is fine
    EXPECT_EQ(a.Name(), "CHART1");
}

TEST(TComponent, ReparentingAndCycles) {
    TComponent o1(nullptr), o2(nullptr);
    TComponent c(&o1);
    // InsertComponent takes c away from o1 as well as adding it to o2, as both counts show.
    o2.InsertComponent(c);
    EXPECT_EQ(c.Owner(), &o2);
    EXPECT_EQ(o1.ComponentCount(), 0);
    EXPECT_EQ(o2.ComponentCount(), 1);
    // c is owned by o2, so letting c own o2 would make an ownership cycle.
    EXPECT_THROW_MSG(c.InsertComponent(o2), EComponentError,
                     "A component cannot own one of its owners");
    EXPECT_THROW_MSG(c.InsertComponent(c), EComponentError, "A component cannot own itself");
    o2.RemoveComponent(c);
    EXPECT_EQ(c.Owner(), nullptr);
    EXPECT_EQ(o2.ComponentCount(), 0);
}

TEST(TComponent, LoadingProtocolAndDesignMode) {
    TRecorder r(nullptr);
    TComponent child(&r);
    r.BeginLoading();
    EXPECT_TRUE(r.ComponentState().Contains(csLoading));
    r.EndLoading();
    EXPECT_FALSE(r.IsLoading());
    // The "insert " entry comes from child joining r in its constructor before any name is set;
    // BeginLoading and EndLoading then add the two hook entries.
    EXPECT_EQ(r.Log, (std::vector<std::string>{"insert ", "loading", "loaded"}));

    r.SetDesigning(true);
    EXPECT_TRUE(r.IsDesigning());
    EXPECT_TRUE(child.IsDesigning());
    TComponent late(&r);  // joins a designing owner in design mode
    EXPECT_TRUE(late.IsDesigning());
    // With false as the second argument, existing children keep their design mode while r leaves
    // it.
    r.SetDesigning(false, false);
    EXPECT_FALSE(r.IsDesigning());
    EXPECT_TRUE(child.IsDesigning());
}

TEST(TComponent, FreeNotificationClearsBorrowedReference) {
    TRecorder viewer(nullptr);
    {
        TComponent source(nullptr);
        source.SetName("Src");
        viewer.Watched = &source;
        // source is destroyed at the end of the block and sends viewer opRemove, which clears
        // Watched.
        source.FreeNotification(&viewer);
    }
    EXPECT_EQ(viewer.Watched, nullptr);
    EXPECT_EQ(viewer.Log.back(), "remove Src");

    // The link is mutual: a watcher that goes first unhooks itself.
    TComponent source(nullptr);
    {
        TRecorder w(nullptr);
        source.FreeNotification(&w);
    }
    SUCCEED();  // source's destructor must not touch the dead watcher (ASan)
}

TEST(TSet, SetAlgebra) {
    TComponentState s{csLoading, csDestroying};
    EXPECT_TRUE(s.Contains(csLoading));
    EXPECT_FALSE(s.Contains(csDesigning));
    EXPECT_EQ(s - TComponentState{csLoading}, TComponentState{csDestroying});
    EXPECT_EQ(s * (TComponentState{csLoading, csDesigning}), TComponentState{csLoading});
    EXPECT_TRUE(TComponentState{csLoading} <= s);
    // ToBits packs the members into an integer; two members give two set bits here.
    EXPECT_EQ(s.ToBits(), 0b101);
}
