/*
 * Drives the dependency containers through a whole Application and checks which container answers
 * a lookup and what injection delivers. The fixture registers scene builders and, where needed, a
 * project template, boots build index 0, and runs a driver frame after each later scene load
 * before checking. Registration callbacks mostly hand the containers pointers into the fixture's
 * Values, so results are compared by address. Two parameterised suites cover the lookup rules and
 * the targets of each injector; the other tests cover parents, lazy registration, scene loads,
 * ownership and missing containers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeindex>

#include "engine/core/Application.h"
#include "engine/core/CaptureLogger.h"
#include "engine/core/ContainerHierarchyManager.h"
#include "engine/core/InjectionContext.h"
#include "engine/core/Injector.h"
#include "engine/core/WaspContainer.h"
#include "engine/headless/HeadlessDriver.h"

namespace {

using Engine::ContainerHierarchyManager;
using Engine::WaspContainer;

// Collaborator types.
struct A {};
struct B {};
struct C {};
struct D {};
struct E {};
struct NullOne {};
// Registered only as this interface, so asking for Audio itself must find nothing.
struct IAudio {
    virtual ~IAudio() = default;
};
struct Audio : IAudio {};
struct IRequests {
    virtual ~IRequests() = default;
    int requestsMarker = 0;
};
// Has a virtual destructor and a data member, so it takes up room ahead of IRequests in
// ScreenManager.
struct Padding {
    virtual ~Padding() = default;
    long pad = 0;
};
// Not first base: the IRequests view has a different address from the ScreenManager one.
struct ScreenManager : Padding, IRequests {};

using Registrations = std::function<void(WaspContainer&)>;

// Lets a test pass its registrations as a callback to any of the container bases instead of
// writing a subclass for each. The call count shows how often the base asks for registrations.
template <typename Base>
class TestContainer : public Base {
public:
    explicit TestContainer(Registrations r) : registrations(std::move(r)) {}
    int setContainerCalls = 0;

protected:
    void SetContainer() override {
        ++setContainerCalls;
        // Tests pass nullptr for a container that registers nothing, and calling an empty
        // std::function would throw.
        if (registrations) registrations(*this);
    }

private:
    Registrations registrations;
};
using Local = TestContainer<WaspContainer>;
using SceneContainer = TestContainer<Engine::WaspSceneContainer>;
using ProjectContainer = TestContainer<Engine::WaspProjectContainer>;

// Gives an object a component to search from, with no behaviour of its own.
struct Marker : Engine::Component {};

// A component with one Inject method; records what it received and whether it had awoken.
class Consumer : public Engine::Component {
public:
    A* a = nullptr;
    IAudio* audio = nullptr;
    D* d = nullptr;
    int injected = 0;
    bool awakeBeforeInject = false;
    bool awoken = false;
    bool started = false;
    bool startedBeforeInject = false;

    // The member pointer is formed inside the class, where the private Inject is accessible; its
    // signature tells the context which types to resolve.
    void InjectDependencies(Engine::InjectionContext& context) override { context.Call(this, &Consumer::Inject); }

protected:
    void Awake() override { awoken = true; }
    void Start() override { started = true; }

private:
    void Inject(A* a_, IAudio* audio_, D* d_) {  // private on purpose: any visibility works
        a = a_;
        audio = audio_;
        d = d_;
        ++injected;
        // Copies the flags as they stand during the call, so an Awake or Start that ran earlier
        // leaves true here.
        awakeBeforeInject = awoken;
        startedBeforeInject = started;
    }
};

// The objects the registrations point at. Several share a type but differ in address, so the
// address returned tells which container answered: for A it is projA, sceneA or localA.
struct Values {
    A projA, sceneA, localA;
    B sceneB;
    C projC;
    E innerE;
    NullOne sceneNull;
    Audio audio;
    ScreenManager screens;
};

// The common layout:
//   [ProjectContainer template]  A=projA  C=projC
//   context (scene container)    A=sceneA B=sceneB NullOne=sceneNull
//   ui (local L1)                A=localA ScreenManager, IRequests=screens IAudio=audio NullOne=nullptr
//     inner (local L2)           E=innerE
//       leaf                     (probe)
//   loose                        (probe)
struct ContainerTest : ::testing::Test {
    // Declared before app, so it is destroyed after it and outlives the containers that hold
    // pointers into it.
    Values v;
    Engine::Application app;
    Engine::HeadlessDriver driver{app};
    Local* l1 = nullptr;
    Local* l2 = nullptr;
    SceneContainer* scene = nullptr;
    Engine::Component* leaf = nullptr;
    Engine::Component* loose = nullptr;

    // Has to run before the project container is first asked for: once that search has found
    // nothing, a template registered later is not used.
    void RegisterProjectTemplate() {
        app.Templates().Register(Engine::WaspProjectContainer::TemplateName, [this](Engine::GameObject& o) {
            o.AddComponent<ProjectContainer>([this](WaspContainer& c) {
                c.SetValue(&v.projA);
                c.SetValue(&v.projC);
            });
        });
    }

    // Runs each time the scene is built, so after a reload the fixture's pointers refer to the new
    // objects and not to the destroyed ones.
    void BuildLayout(Engine::Scene& s) {
        scene = &s.CreateObject("context").AddComponent<SceneContainer>([this](WaspContainer& c) {
            c.SetValue(&v.sceneA);
            c.SetValue(&v.sceneB);
            c.SetValue(&v.sceneNull);
        });
        auto& ui = s.CreateObject("ui");
        l1 = &ui.AddComponent<Local>([this](WaspContainer& c) {
            c.SetValue(&v.localA);
            // The explicit template argument picks the type a value is filed under. One object is
            // filed twice here, and the conversion to IRequests* moves the pointer past the
            // Padding part, so the two entries hold different addresses.
            c.SetValue<ScreenManager>(&v.screens);
            c.SetValue<IRequests>(&v.screens);
            c.SetValue<IAudio>(&v.audio);
            // A registered nullptr counts as an answer: from leaf, NullOne gives null although the
            // scene container above holds sceneNull.
            c.SetValue<NullOne>(nullptr);
        });
        auto& inner = ui.CreateChild("inner");
        l2 = &inner.AddComponent<Local>([this](WaspContainer& c) { c.SetValue(&v.innerE); });
        leaf = &inner.CreateChild("leaf").AddComponent<Marker>();
        loose = &s.CreateObject("loose").AddComponent<Marker>();
    }

    // The template and the scene have to be registered before app.Boot(0), which starts the scene
    // added first.
    void Boot() {
        RegisterProjectTemplate();
        app.Scenes().AddScene("main", [this](Engine::Scene& s) { BuildLayout(s); });
        app.Boot(0);
    }

    // Asks only the closest container; going on to its parents is left to GetValue. A null result
    // can mean that there is no container, that the type is registered nowhere along the chain, or
    // that nullptr was registered for it.
    void* Lookup(Engine::Component* from, std::type_index type) {
        WaspContainer* c = ContainerHierarchyManager::FindClosestContainer(from);
        return c != nullptr ? c->GetValue(type) : nullptr;
    }
};

// One lookup and its answer. The expected address comes from a function because the cases are
// created before any fixture, and so any Values, exists.
struct LookupCase {
    const char* name;
    bool fromLeaf;
    std::type_index type;
    void* (*expected)(Values&);
};

class Lookups : public ContainerTest, public ::testing::WithParamInterface<LookupCase> {};

// For leaf and type C, the closest container is l2; l2, l1 and the scene container all lack C, so
// the project container answers with projC. For loose the search starts at the scene container, so
// A gives sceneA and not localA.
TEST_P(Lookups, ResolveByExactTypeThroughTheClosestContainer) {
    Boot();
    const LookupCase& c = GetParam();
    EXPECT_EQ(Lookup(c.fromLeaf ? leaf : loose, c.type), c.expected(v));
}

// The comparison is on raw addresses, so the ScreenManager, IRequests and IAudio cases cast to the
// registered type before converting to void*. Three cases expect null for different reasons: D is
// registered nowhere, Audio only as IAudio, and NullOne as nullptr in l1.
INSTANTIATE_TEST_SUITE_P(
    Rules, Lookups,
    ::testing::Values(
        LookupCase{"NearestContainerHoldingTheTypeWins", true, typeid(A), [](Values& v) -> void* { return &v.localA; }},
        LookupCase{"OwnLocalContainer", true, typeid(E), [](Values& v) -> void* { return &v.innerE; }},
        LookupCase{"LocalFallsBackToScene", true, typeid(B), [](Values& v) -> void* { return &v.sceneB; }},
        LookupCase{"SceneFallsBackToProject", true, typeid(C), [](Values& v) -> void* { return &v.projC; }},
        LookupCase{"NobodyHasIt", true, typeid(D), [](Values&) -> void* { return nullptr; }},
        LookupCase{"OneObjectAsItsClass", true, typeid(ScreenManager),
                   [](Values& v) -> void* { return static_cast<ScreenManager*>(&v.screens); }},
        LookupCase{"SameObjectAsItsInterface", true, typeid(IRequests),
                   [](Values& v) -> void* { return static_cast<IRequests*>(&v.screens); }},
        LookupCase{"InterfaceRegistered", true, typeid(IAudio),
                   [](Values& v) -> void* { return static_cast<IAudio*>(&v.audio); }},
        LookupCase{"SubtypeOfARegisteredTypeIsNotFound", true, typeid(Audio), [](Values&) -> void* { return nullptr; }},
        LookupCase{"RegisteredNullptrAnswersWithoutFallBack", true, typeid(NullOne),
                   [](Values&) -> void* { return nullptr; }},
        LookupCase{"NoLocalContainerMeansTheSceneContainer", false, typeid(A),
                   [](Values& v) -> void* { return &v.sceneA; }},
        LookupCase{"NoLocalContainerThenProject", false, typeid(C), [](Values& v) -> void* { return &v.projC; }},
        LookupCase{"RegisteredNullOnlyShadowsBelowItsContainer", false, typeid(NullOne),
                   [](Values& v) -> void* { return &v.sceneNull; }}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

// A container asked for its closest container must give the one above it, never itself, or a
// lookup that falls back would go round in circles. The chain here runs l2, l1, scene, project,
// then null.
TEST_F(ContainerTest, ParentsFollowTheHierarchyAndNeverTheContainerItself) {
    Boot();
    Engine::WaspProjectContainer* project = Engine::WaspProjectContainer::Instance();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(Engine::WaspSceneContainer::Instance(), scene);

    struct Case {
        const char* name;
        const Engine::Component* of;
        const WaspContainer* closest;
    };
    const Case cases[] = {
        {"no component", nullptr, nullptr},
        {"project container", project, nullptr},
        {"scene container", scene, project},
        {"local container under a local container", l2, l1},
        {"top local container", l1, scene},
        {"component under two local containers", leaf, l2},
        {"component outside every local container", loose, scene},
    };
    for (const Case& c : cases) EXPECT_EQ(ContainerHierarchyManager::FindClosestContainer(c.of), c.closest) << c.name;
    EXPECT_EQ(l2->ParentContainer(), l1);
    EXPECT_EQ(l1->ParentContainer(), scene);
    EXPECT_EQ(scene->ParentContainer(), project);
    EXPECT_EQ(project->ParentContainer(), nullptr);
}

// The scene has no scene container and no template is registered, so a parent of null shows that
// neither container picked the other one on its object.
TEST_F(ContainerTest, ContainerOnTheSameObjectAsAnotherSkipsItForItsParent) {
    app.Scenes().AddScene("s", [this](Engine::Scene& s) {
        auto& o = s.CreateObject("o");
        l1 = &o.AddComponent<Local>(nullptr);
        l2 = &o.AddComponent<Local>(nullptr);
    });
    app.Boot(0);
    // Both search from the parent object (none), so both fall back past each other.
    EXPECT_EQ(l2->ParentContainer(), nullptr);
    EXPECT_EQ(l1->ParentContainer(), nullptr);
    // An ordinary component does search its own object first, and of the two containers there the
    // one added first is found.
    EXPECT_EQ(ContainerHierarchyManager::FindClosestContainer(&l1->Object().AddComponent<Marker>()), l1);
}

// Building the scene runs no registrations. A is found in l1 by way of l2, then B passes l2 and l1
// again on its way to the scene container, so a count of 1 on the local ones shows that the second
// visit did not register again.
TEST_F(ContainerTest, RegistrationsRunLazilyOnceOnFirstLookup) {
    Boot();
    EXPECT_FALSE(l1->Ready());
    EXPECT_EQ(l1->setContainerCalls, 0);
    Lookup(leaf, typeid(A));
    Lookup(leaf, typeid(B));
    EXPECT_EQ(l1->setContainerCalls, 1);
    EXPECT_EQ(l2->setContainerCalls, 1);
    EXPECT_EQ(scene->setContainerCalls, 1);
}

TEST_F(ContainerTest, ProjectContainerComesFromTheTemplateOnceAndSurvivesLoads) {
    Boot();
    Engine::WaspProjectContainer* project = Engine::WaspProjectContainer::Instance();
    ASSERT_NE(project, nullptr);
    // The container lives in a scene with build index -1 and not in main, which has index 0, so
    // loading main again does not destroy it.
    EXPECT_EQ(project->Object().GetScene().BuildIndex(), -1);
    app.Scenes().LoadScene(0);
    // Lets the load take effect; by then BuildLayout has run again and set scene and loose to the
    // new objects.
    driver.Frame();
    EXPECT_EQ(Engine::WaspProjectContainer::Instance(), project);
    // After the reload the remembered scene container is the new scene's.
    EXPECT_EQ(Engine::WaspSceneContainer::Instance(), scene);
    EXPECT_EQ(Lookup(loose, typeid(C)), &v.projC);
    std::vector<Engine::WaspProjectContainer*> all;
    // A second container made from the template during the reload would show up in this count.
    app.Scenes().FindObjectsOfType<Engine::WaspProjectContainer>(all, true);
    EXPECT_EQ(all.size(), 1u);
}

// The template is registered as well, so getting inScene shows that a container already in the
// scene wins over making one. Loading the second scene replaces the one it was created in, and the
// same object must still be the instance.
TEST_F(ContainerTest, ProjectContainerInALoadedSceneIsPreferredAndKeptAlive) {
    RegisterProjectTemplate();
    ProjectContainer* inScene = nullptr;
    app.Scenes().AddScene("first", [&](Engine::Scene& s) {
        inScene = &s.CreateObject("project").AddComponent<ProjectContainer>(nullptr);
    });
    app.Scenes().AddScene("second", [](Engine::Scene&) {});
    app.Boot(0);
    EXPECT_EQ(Engine::WaspProjectContainer::Instance(), inScene);
    app.Scenes().LoadScene(1);
    driver.Frame();
    EXPECT_EQ(Engine::WaspProjectContainer::Instance(), inScene);
}

// Once the search has come up empty, that result sticks: neither the template registered
// afterwards nor the ProjectContainer in the second scene changes it.
TEST_F(ContainerTest, WithoutTemplateThereIsNoProjectContainerForTheRestOfTheProcess) {
    app.Scenes().AddScene("bare", [](Engine::Scene&) {});
    app.Scenes().AddScene("with",
                          [](Engine::Scene& s) { s.CreateObject("p").AddComponent<ProjectContainer>(nullptr); });
    app.Boot(0);
    EXPECT_EQ(Engine::WaspProjectContainer::Instance(), nullptr);
    RegisterProjectTemplate();
    app.Scenes().LoadScene(1);
    driver.Frame();
    EXPECT_EQ(Engine::WaspProjectContainer::Instance(), nullptr);
}

// Nothing above uiContext in its own scene holds a container, so its parent is the scene container
// of main, which stays loaded. Type B therefore passes the empty uiLocal and is answered with
// sceneB.
TEST_F(ContainerTest, AdditiveSceneFallsBackToTheMainScenesContainer) {
    RegisterProjectTemplate();
    app.Scenes().AddScene("main", [this](Engine::Scene& s) { BuildLayout(s); });
    Local* uiLocal = nullptr;
    Engine::Component* uiProbe = nullptr;
    app.Scenes().AddScene("ui", [&](Engine::Scene& s) {
        auto& root = s.CreateObject("uiContext");
        uiLocal = &root.AddComponent<Local>(nullptr);
        uiProbe = &root.CreateChild("screen").AddComponent<Marker>();
    });
    app.Boot(0);
    app.Scenes().LoadScene("ui", Engine::LoadSceneMode::Additive);
    driver.Frame();
    EXPECT_EQ(uiLocal->ParentContainer(), scene);
    EXPECT_EQ(Lookup(uiProbe, typeid(B)), &v.sceneB);
}

// Moving the shared_ptr into the container makes the container its only owner, while watch
// observes the object without keeping it alive. Its expiry after the next scene load shows that
// the container let go of it.
TEST_F(ContainerTest, OwnedValuesLiveAsLongAsTheirContainer) {
    auto owned = std::make_shared<D>();
    std::weak_ptr<D> watch = owned;
    app.Scenes().AddScene("s", [&](Engine::Scene& s) {
        // The inner callback runs at the first lookup, after this builder has returned. It may
        // still refer to owned because that variable belongs to the test body, which is running
        // until the end.
        s.CreateObject("c").AddComponent<SceneContainer>([&owned](WaspContainer& c) { c.SetValue(std::move(owned)); });
        loose = &s.CreateObject("probe").AddComponent<Marker>();
    });
    app.Scenes().AddScene("empty", [](Engine::Scene&) {});
    app.Boot(0);
    // The arguments may be evaluated in either order: before the lookup owned still holds the
    // object, afterwards the container does, so watch.lock() finds it both ways.
    EXPECT_EQ(Lookup(loose, typeid(D)), watch.lock().get());
    EXPECT_FALSE(watch.expired());
    app.Scenes().LoadScene(1);
    driver.Frame();
    EXPECT_TRUE(watch.expired());
}

// Injection.

TEST_F(ContainerTest, InjectOnAwakeResolvesEachParameterBeforeAnyAwakeAndMissingOnesAreNull) {
    RegisterProjectTemplate();
    Consumer* consumer = nullptr;
    app.Scenes().AddScene("main", [&](Engine::Scene& s) {
        // Comes first because it creates the ui object that FindRoot looks for below.
        BuildLayout(s);
        // Made before its injector: injection still comes first.
        consumer = &s.FindRoot("ui")->CreateChild("consumer").AddComponent<Consumer>();
        s.FindRoot("ui")->AddComponent<Engine::InjectOnAwake>();
    });
    app.Boot(0);
    EXPECT_EQ(consumer->injected, 1);
    EXPECT_EQ(consumer->a, &v.localA);
    EXPECT_EQ(consumer->audio, &v.audio);
    // D is registered in no container of the layout; the other two come from l1 on ui.
    EXPECT_EQ(consumer->d, nullptr);
    EXPECT_FALSE(consumer->awakeBeforeInject);
    // Start runs during this frame. Had it come before the injection, or had a second injection
    // followed it, startedBeforeInject would be true.
    driver.Frame();
    EXPECT_FALSE(consumer->startedBeforeInject);
    EXPECT_TRUE(consumer->started);
}

// An injector and the consumers it should reach. A true flag expects exactly one injection for
// that consumer, a false one expects none.
struct TargetCase {
    const char* name;
    std::function<void(Engine::GameObject& root)> addInjector;
    // Consumers: on the injector's object, on an active child, on an inactive child, on a
    // disabled component, and on another root.
    bool own, child, inactiveChild, disabled, otherRoot;
};

class InjectorTargets : public ContainerTest, public ::testing::WithParamInterface<TargetCase> {};

// Puts one Consumer in each position that an injector may have to include or leave out, then
// compares how often each was injected.
TEST_P(InjectorTargets, CoverExactlyTheirTargets) {
    const TargetCase& c = GetParam();
    Consumer *own = nullptr, *child = nullptr, *inactiveChild = nullptr, *disabled = nullptr, *other = nullptr;
    app.Scenes().AddScene("main", [&](Engine::Scene& s) {
        s.CreateObject("context").AddComponent<SceneContainer>([this](WaspContainer& w) { w.SetValue(&v.sceneA); });
        auto& root = s.CreateObject("root");
        own = &root.AddComponent<Consumer>();
        child = &root.CreateChild("child").AddComponent<Consumer>();
        auto& hidden = root.CreateChild("hidden");
        inactiveChild = &hidden.AddComponent<Consumer>();
        hidden.SetActive(false);
        disabled = &root.CreateChild("disabled").AddComponent<Consumer>();
        disabled->SetEnabled(false);
        other = &s.CreateObject("other").AddComponent<Consumer>();
        // Added last, so the injector meets the complete hierarchy with hidden already inactive
        // and the disabled component already switched off.
        c.addInjector(root);
    });
    app.Boot(0);
    // Comparing with exactly 1 also catches a consumer injected twice, for example once as part of
    // the own object and again with the children.
    EXPECT_EQ(own->injected, c.own ? 1 : 0);
    EXPECT_EQ(child->injected, c.child ? 1 : 0);
    EXPECT_EQ(inactiveChild->injected, c.inactiveChild ? 1 : 0);
    EXPECT_EQ(disabled->injected, c.disabled ? 1 : 0);
    EXPECT_EQ(other->injected, c.otherRoot ? 1 : 0);
    if (c.inactiveChild) {
        // The call alone is not enough: a component on an inactive object must also find the scene
        // container and get its value.
        EXPECT_EQ(inactiveChild->a, &v.sceneA);
    }
}

// The first InjectOnAwake argument takes in children and the second inactive objects, so (false,
// true) reaches only the own object. Leaving out inactive objects differs between the two kinds:
// InjectOnAwake(true, false) still injects the disabled component on an active child, while
// InjectSceneOnAwake(false) skips it too.
INSTANTIATE_TEST_SUITE_P(
    Kinds, InjectorTargets,
    ::testing::Values(TargetCase{"OnAwakeWithChildrenAndInactive",
                                 [](Engine::GameObject& r) { r.AddComponent<Engine::InjectOnAwake>(true, true); }, true,
                                 true, true, true, false},
                      TargetCase{"OnAwakeActiveChildrenOnly",
                                 [](Engine::GameObject& r) { r.AddComponent<Engine::InjectOnAwake>(true, false); },
                                 true, true, false, true, false},
                      TargetCase{"OnAwakeOwnObjectOnly",
                                 [](Engine::GameObject& r) { r.AddComponent<Engine::InjectOnAwake>(false, true); },
                                 true, false, false, false, false},
                      TargetCase{"SceneWithInactive",
                                 [](Engine::GameObject& r) { r.AddComponent<Engine::InjectSceneOnAwake>(true); }, true,
                                 true, true, true, true},
                      TargetCase{"SceneActiveAndEnabledOnly",
                                 [](Engine::GameObject& r) { r.AddComponent<Engine::InjectSceneOnAwake>(false); }, true,
                                 true, false, false, true}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

// Hands the injector a null target directly; it must log this once and carry on without using the
// pointer.
TEST_F(ContainerTest, InjectingAMissingTargetLogsNull) {
    Engine::ScopedLogCapture log;
    Engine::Injector* injector = nullptr;
    app.Scenes().AddScene(
        "s", [&](Engine::Scene& s) { injector = &s.CreateObject("i").AddComponent<Engine::InjectOnAwake>(); });
    app.Boot(0);
    injector->InjectValues(std::vector<Engine::Component*>{nullptr});
    EXPECT_EQ(log.Count("null"), 1u);
}

// Consumer's fields start out null, so the count of 1 is what shows that Inject really ran and was
// given nulls, and was not simply skipped.
TEST_F(ContainerTest, WithoutAnyContainerEveryParameterIsNull) {
    Consumer* consumer = nullptr;
    app.Scenes().AddScene("s", [&](Engine::Scene& s) {
        auto& root = s.CreateObject("root");
        root.AddComponent<Engine::InjectOnAwake>();
        consumer = &root.AddComponent<Consumer>();
    });
    app.Boot(0);
    EXPECT_EQ(consumer->injected, 1);
    EXPECT_EQ(consumer->a, nullptr);
    EXPECT_EQ(consumer->audio, nullptr);
}

}  // namespace
