#include "ui/toolkit/ControlPane.h"

#include "app/model/DoubleParameter.h"
#include "platform/window/HeadlessWindow.h"
#include "support/ToolkitPanes.h"
#include "ui/toolkit/ChildPanes.h"
#include "ui/toolkit/NativeImageBuffer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TestSupport;

namespace {

// A root on a headless window, with the back buffer made for the test and freed after it.
class TreeTest : public ::testing::Test {
protected:
    TreeTest() : window(80, 60), host(window) { EnsureBackBuffer(80, 60); }
    ~TreeTest() override { FreeBackBuffer(); }

    // Runs one window message: attaches a context around calls on the root.
    template <class F>
    void InMessage(TopControlPane& root, F&& f) {
        WindowContext context(&window);
        root.AttachWindowContext(&context);
        f();
        root.DetachWindowContext();
    }

    Platform::HeadlessWindow window;
    WindowHost host;
};

}  // namespace

TEST_F(TreeTest, TiledRepaintThroughATinyBackBufferMatchesOneFullBuffer) {
    DemoTree demo(80, 60);
    demo.button->Hide();
    demo.button->Show();
    demo.field->framed = true;
    demo.card->SetRect({-5, 40, 30, 70});  // reaches past the window
    InMessage(*demo.root, [&] { demo.root->Repaint(); });
    const std::vector<uint32_t> full = window.Frame();

    Platform::HeadlessWindow other(80, 60);
    FreeBackBuffer();
    EnsureBackBuffer(7, 5);
    WindowContext context(&other);
    demo.root->AttachWindowContext(&context);
    demo.root->Repaint();
    demo.root->DetachWindowContext();
    EXPECT_EQ(other.Frame(), full);
    // Not trivially equal: the panes really drew.
    EXPECT_EQ(full[0], 0xFF2E2E2Eu);
    EXPECT_EQ(full[static_cast<size_t>(10 * 80 + 10)], 0xFF20C040u);

    // A partial repaint of a child touches only its visible part.
    Platform::HeadlessWindow partial(80, 60);
    WindowContext pc(&partial);
    demo.root->AttachWindowContext(&pc);
    demo.field->RepaintRect({-100, -100, 1000, 1000});
    demo.root->DetachWindowContext();
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool inField = x >= 10 && x < 64 && y >= 30 && y < 44;
            const size_t i = static_cast<size_t>(y * 80 + x);
            // The card lies over the field, but a pane's own repaint draws only its subtree.
            if (!inField) {
                EXPECT_EQ(partial.Frame()[i], 0xFF000000u) << x << "," << y;
            }
        }
}

TEST_F(TreeTest, HitTestSkipsHiddenAndDisabledSubtrees) {
    DemoTree demo(80, 60);
    EXPECT_EQ(demo.root->HitTest({12, 12}), demo.button);
    demo.button->SetEnabled(false);
    EXPECT_EQ(demo.root->HitTest({12, 12}), demo.panel);  // falls through to the pane under it
    demo.panel->SetState(ControlPane::kDisabled);         // only the panel: its enabled children are skipped too
    EXPECT_EQ(demo.root->HitTest({12, 12}), demo.root.get());
    demo.panel->SetState(ControlPane::kNormal);
    demo.button->Show();  // visible already: stays disabled
    EXPECT_EQ(demo.button->State(), ControlPane::kDisabled);
    demo.button->Hide();
    demo.button->SetEnabled(true);  // one state: enabling shows it
    EXPECT_TRUE(demo.button->IsVisible());
    demo.button->SetSuspended(true);
    EXPECT_EQ(demo.root->HitTest({12, 12}), demo.panel);
    EXPECT_EQ(demo.root->HitTest({200, 12}), nullptr);
}

TEST_F(TreeTest, TreeOrderAndLookups) {
    TestRoot root({0, 0, 50, 50});
    auto* a = new PatternPane(&root, {0, 0, 10, 10}, 0);
    auto* b = new PatternPane(&root, {0, 0, 10, 10}, 0);
    auto* c = new PatternPane(a, {1, 1, 5, 5}, 0);
    root.AddChild(a, true);
    root.AddChild(b, true);
    a->AddChild(c, true);
    a->SetId('aaaa');
    c->SetId('cccc');
    EXPECT_EQ(root.ChildAt(0), b);
    EXPECT_EQ(root.HitTest({2, 2}), b);  // newest on top
    root.BringChildToFront(a);
    EXPECT_EQ(root.HitTest({2, 2}), c);
    EXPECT_EQ(root.FindById('cccc'), c);
    EXPECT_EQ(root.ChildWithId('cccc'), nullptr);
    EXPECT_TRUE(root.IsAncestorOf(c));
    EXPECT_EQ(c->RootPane(), &root);
    Rect w;
    c->GetWindowRect(w);
    EXPECT_EQ(w, (Rect{1, 1, 5, 5}));
    root.AddChild(nullptr, true);
    EXPECT_EQ(root.ChildCount(), 2);
}

TEST_F(TreeTest, AnchorsDragAndAnimation) {
    TestRoot root({0, 0, 100, 50});
    auto* pane = new PatternPane(&root, {10, 10, 40, 20}, 0);
    root.AddChild(pane, true);
    pane->RightAnchor() = {2, -10};
    root.SetRect({0, 0, 200, 50});
    root.LayoutChildren();
    EXPECT_EQ(pane->GetRect(), (Rect{160, 10, 190, 20}));  // keeps its width, 10 inside the right edge

    pane->BeginPress(nullptr, 165, 15, {}, false, 0);
    pane->DragMove(nullptr, -500, 5);  // far past the left edge: stops at it
    EXPECT_EQ(pane->GetRect().left, 0);
    auto* wide = new PatternPane(&root, {0, 0, 300, 10}, 0);
    root.AddChild(wide, true);
    wide->BeginPress(nullptr, 0, 0, {}, false, 0);
    wide->DragMove(nullptr, -20, 0);
    EXPECT_EQ(wide->GetRect().right, 200);  // wider than the parent: flush right

    pane->AnimateRectTo({1, 2, 3, 4}, 0.0);
    Rect target;
    pane->AnimationTargetRect(target);
    EXPECT_EQ(target, (Rect{1, 2, 3, 4}));
    EXPECT_NE(pane->GetRect(), target);
    root.UpdateTree();
    EXPECT_EQ(pane->GetRect(), target);
    EXPECT_EQ(pane->animationsFinished, 1);
}

TEST_F(TreeTest, AddingOrInsertingAChildMakesItsParentAndRemovingItClearsIt) {
    TestRoot root({0, 0, 50, 50});
    auto* a = new PatternPane(&root, {0, 0, 20, 20}, 0);
    root.AddChild(a, true);
    auto* loose = new PatternPane(nullptr, {1, 1, 5, 5}, 0);
    a->AddChild(loose, true);
    EXPECT_EQ(loose->Parent(), a);
    EXPECT_EQ(loose->RootPane(), &root);
    auto* inserted = new PatternPane(nullptr, {30, 30, 40, 40}, 0);
    root.InsertChild(inserted, 0);
    EXPECT_EQ(inserted->Parent(), &root);
    EXPECT_EQ(root.HitTest({35, 35}), inserted);

    // Moved to another parent, it stands in the new list only.
    root.AddChild(loose, false);
    EXPECT_EQ(loose->Parent(), &root);
    EXPECT_FALSE(a->HasChild(loose));
    EXPECT_EQ(root.ChildCount(), 3);
    root.RemoveChild(loose);
    EXPECT_EQ(loose->Parent(), nullptr);
    EXPECT_EQ(root.ChildCount(), 2);
    delete loose;
}

// Each pane knows the root of its tree, down to the grandchildren, as its subtree joins a tree, moves
// between parents and roots, leaves and joins again; a pane built for a parent is in the parent's tree
// from the start, shown or not. At every step the kept root is the one the parents lead to.
TEST_F(TreeTest, EveryPaneKnowsTheRootOfItsTreeAsItsSubtreeMoves) {
    TestRoot root({0, 0, 50, 50}), other({0, 0, 50, 50});
    auto* holder = new PatternPane(nullptr, {0, 0, 40, 40}, 0);
    auto* sub = new PatternPane(nullptr, {0, 0, 30, 30}, 0);
    auto* child = new PatternPane(sub, {0, 0, 20, 20}, 0);
    auto* grand = new PatternPane(child, {0, 0, 10, 10}, 0);
    sub->AddChild(child, true);
    child->AddChild(grand, true);
    const ControlPane* const hidden = NewPane<PatternPane>(child, Rect{0, 0, 10, 10}, 0u);  // built, not shown
    const ControlPane* const subtree[] = {sub, child, grand, hidden};
    const auto expectTop = [&](const TopControlPane* top, const char* step) {
        for (const ControlPane* p : subtree) {
            EXPECT_EQ(p->TreeTop(), top) << step;
            EXPECT_EQ(p->RootPane(), top) << step;
        }
    };
    EXPECT_EQ(root.TreeTop(), &root);
    expectTop(nullptr, "built apart");
    holder->AddChild(sub, true);
    expectTop(nullptr, "under a pane in no tree");

    auto* built = new PatternPane(&root, {0, 0, 5, 5}, 0);
    EXPECT_EQ(built->TreeTop(), &root) << "built for the root, not added yet";
    root.AddChild(built, true);
    root.AddChild(holder, true);
    EXPECT_EQ(holder->TreeTop(), &root);
    expectTop(&root, "its holder joined");
    auto* late = new PatternPane(nullptr, {0, 0, 5, 5}, 0);
    grand->AddChild(late, true);
    EXPECT_EQ(late->TreeTop(), &root) << "added under a grandchild in the tree";

    root.InsertChild(sub, 0);
    EXPECT_FALSE(holder->HasChild(sub));
    expectTop(&root, "moved to another parent of the tree");
    root.BringChildToFront(holder);
    other.AddChild(sub, true);
    expectTop(&other, "moved to another root");
    EXPECT_EQ(late->TreeTop(), &other);
    holder->AddChild(sub, false);
    expectTop(&root, "back under its holder");

    root.RemoveChild(holder);
    EXPECT_EQ(holder->TreeTop(), nullptr);
    expectTop(nullptr, "its holder removed");
    EXPECT_EQ(late->TreeTop(), nullptr);
    other.AddChild(holder, true);
    expectTop(&other, "its holder added to the other root");
    other.RemoveChild(holder);
    root.AddChild(holder, false);
    expectTop(&root, "re-added");
    holder->RemoveChild(sub);
    expectTop(nullptr, "removed itself");
    delete sub;
}

namespace {

// Records, as it goes, the root it and its child still report.
class DyingPane : public ControlPane {
public:
    DyingPane(ControlPane* parent, std::vector<const TopControlPane*>& seen) : ControlPane(parent, {0, 0, 5, 5}), seen_(seen) {}
    ~DyingPane() override {
        seen_.push_back(TreeTop());
        if (ChildCount() > 0) seen_.push_back(ChildAt(0)->TreeTop());
    }

private:
    std::vector<const TopControlPane*>& seen_;
};

}  // namespace

// A subtree deleted from a tree is out of it while it goes, down to the grandchildren, and the rest
// of the tree keeps its root meanwhile.
TEST_F(TreeTest, ASubtreeBeingDeletedIsOutOfItsTreeWhileItGoes) {
    TestRoot root({0, 0, 50, 50});
    std::vector<const TopControlPane*> seen;
    const TopControlPane* siblingSaw = &root;
    auto* sibling = new PatternPane(&root, {0, 0, 5, 5}, 0);
    root.AddChild(sibling, true);
    struct Watcher : DyingPane {
        Watcher(ControlPane* parent, std::vector<const TopControlPane*>& seen, const ControlPane* other, const TopControlPane*& saw)
            : DyingPane(parent, seen), other_(other), saw_(saw) {}
        ~Watcher() override { saw_ = other_->TreeTop(); }
        const ControlPane* other_;
        const TopControlPane*& saw_;
    };
    auto* top = new Watcher(&root, seen, sibling, siblingSaw);
    auto* mid = new DyingPane(top, seen);
    auto* leaf = new DyingPane(mid, seen);
    top->AddChild(mid, true);
    mid->AddChild(leaf, true);
    root.AddChild(top, true);
    siblingSaw = nullptr;
    root.DeleteChild(top);
    EXPECT_EQ(seen, std::vector<const TopControlPane*>(5, nullptr));
    EXPECT_EQ(siblingSaw, &root);
    EXPECT_EQ(sibling->TreeTop(), &root);
}

// Every step of an animated move repaints the pane's old place as well as its new one, so that the
// window ends as a full repaint draws it.
TEST_F(TreeTest, AfterAnAnimatedMoveTheWindowEqualsAFullRepaint) {
    using S = Platform::ScriptStep;
    TestRoot root({0, 0, 80, 60});
    auto* pane = new PatternPane(&root, {5, 5, 25, 25}, 0xFFD04080);
    root.AddChild(pane, true);
    host.SetRoot(&root);
    PlayScript(window, host, {Step(S::Resize, 80, 60), Step(S::Wait, 30)});
    pane->AnimateRectTo({50, 30, 70, 50}, 0.2);
    PlayScript(window, host, {Step(S::Wait, 400)});
    host.SetRoot(nullptr);
    ASSERT_EQ(pane->GetRect(), (Rect{50, 30, 70, 50}));
    Platform::HeadlessWindow repainted(80, 60);
    {
        WindowContextScope scope(root, repainted);
        root.Repaint();
    }
    EXPECT_EQ(window.Frame(), repainted.Frame());
    EXPECT_EQ(window.Frame()[static_cast<size_t>(10 * 80 + 10)], 0xFF2E2E2Eu) << "the old place is background again";
}

namespace {

// Counts how often the update pass asks it to re-read its parameter.
class BoundPane : public PatternPane {
public:
    using PatternPane::PatternPane;
    bool SyncFromParameters() override {
        ++syncs;
        double v = 0;
        static_cast<DoubleParameter*>(BoundParameter(0))->GetValue(v);
        const bool changed = v != shown;
        shown = v;
        return changed;
    }
    int syncs = 0;
    double shown = 0;
};

class ParamRoot : public TestRoot {
public:
    using TestRoot::TestRoot;
    void DeclareParameters() override { Add(new DoubleParameter(this, "Strength", "", 0, 1, 0.5, 2, 0, 0, 0)); }
};

}  // namespace

TEST_F(TreeTest, AParameterChangedElsewhereReachesItsControlAtTheNextUpdatePass) {
    ParamRoot root({0, 0, 80, 60});
    root.DeclareParameters();
    auto* slider = new BoundPane(&root, {0, 0, 10, 10}, 0xFF0000FF);
    root.AddChild(slider, true);
    slider->BindParameter(root.At(0));
    root.UpdateTree();
    EXPECT_EQ(slider->syncs, 0);  // nothing changed
    root.SetValueByName("Strength", 0.75);  // as undo does: no notice to any control
    InMessage(root, [&] { root.UpdateTree(); });
    EXPECT_EQ(slider->syncs, 1);
    EXPECT_DOUBLE_EQ(slider->shown, 0.75);
    EXPECT_FALSE(root.At(0)->IsChanged());  // the root clears its own flags after the pass
}

namespace {

// A pane that counts its deletions.
struct CountedPane : ControlPane {
    int* deleted;
    CountedPane(ControlPane* parent, int* count) : ControlPane(parent, {0, 0, 4, 4}), deleted(count) {}
    ~CountedPane() override { ++*deleted; }
};

// A parent that shows one of the two panes it built at a time.
struct Switcher : ControlPane {
    CountedPane* first = nullptr;
    CountedPane* second = nullptr;
    explicit Switcher(int* count) : ControlPane(nullptr, {0, 0, 20, 20}) {
        first = NewPane<CountedPane>(this, count);
        second = NewPane<CountedPane>(this, count);
        AddChild(first, true);
    }
    void Show(CountedPane* pane) {
        for (CountedPane* p : {first, second})
            if (p != pane && HasChild(p)) RemoveChild(p);
        AddChild(pane, true);
    }
};

}  // namespace

// Building a pane neither shows it nor changes the order of what is shown; the pane shown, the pane
// hidden and a pane another parent shows all go with the parent that built them, each once; one
// deleted earlier leaves its owner's list.
TEST(PaneOwnership, BuiltPanesGoWithTheirOwnerOnceShownOrNot) {
    int deleted = 0;
    {
        ControlPane elsewhere(nullptr, {0, 0, 20, 20});  // outlives the owner below
        Switcher parent(&deleted);
        EXPECT_EQ(parent.ChildCount(), 1);
        EXPECT_TRUE(parent.Owns(parent.first) && parent.Owns(parent.second));
        parent.Show(parent.second);
        EXPECT_EQ(parent.ChildAt(0), parent.second);
        EXPECT_FALSE(parent.HasChild(parent.first));

        auto* early = NewPane<CountedPane>(&parent, &deleted);
        parent.AddChild(early, false);
        parent.DeleteChild(early);
        EXPECT_EQ(deleted, 1) << "deleted by hand";
        EXPECT_FALSE(parent.Owns(early));

        auto* lent = NewPane<CountedPane>(&parent, &deleted);
        elsewhere.AddChild(lent, true);
        EXPECT_TRUE(parent.Owns(lent)) << "showing it elsewhere keeps its owner";
    }
    EXPECT_EQ(deleted, 4);
}

// A copy made for a caller that keeps it (an undo step's clone) is not the parent's to delete.
TEST(PaneOwnership, UnownedCopyStaysWithItsCaller) {
    int deleted = 0;
    std::unique_ptr<CountedPane> copy;
    {
        ControlPane parent(nullptr, {0, 0, 20, 20});
        copy.reset(NewUnownedPane<CountedPane>(&parent, &deleted));
        EXPECT_EQ(copy->Parent(), &parent);
        EXPECT_FALSE(parent.Owns(copy.get()));
    }
    EXPECT_EQ(deleted, 0);
    copy.reset();
    EXPECT_EQ(deleted, 1);
}
