// Registering types again, as every new world does, leaves the records that bindings and pending
// timed calls point to where they are.
#include <gtest/gtest.h>

#include "engine/media/ui.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace {

using engine::Binding;
using engine::Button;
using engine::Component;
using engine::Handle;
using engine::TypeRegistry;
using engine::World;

// Registers the same types repeatedly and checks that pointers taken into their records beforehand
// still lead to the right place. Presses counts the calls that arrive through a chain of two
// button bindings, so a stale operation pointer would show up as a wrong count. Bindings look
// their operation up once, when made, which is why registerTypes runs before any of them is built.
class Presses : public Component {
public:
    int count = 0;
    void Count() { ++count; }
};

void registerTypes() {
    engine::registerUiTypes();
    engine::registerComponent<Presses>("Presses").op("Count", &Presses::Count);
}

// The binding keeps the pointer that findOperation returns, so the target's type must already have
// the operation registered; otherwise the pointer is null.
Binding bindTo(Component& target, const char* operation) {
    return Binding{Handle<Component>(&target), target.type().findOperation(operation), {}, operation};
}

TEST(RegistrationTest, SecondRegistrationKeepsBindingsAndPendingTimedCallsWorking) {
    registerTypes();
    World world;
    world.setFixedStep(0.1f);
    Presses& presses = world.createObject("presses").addComponent<Presses>();
    // sender.onClick -> target.click -> target.onClick -> presses.Count
    Button& sender = world.createObject("sender").addComponent<Button>();
    Button& target = world.createObject("target").addComponent<Button>();
    sender.onClick.bindings.push_back(bindTo(target, "click"));
    target.onClick.bindings.push_back(bindTo(presses, "Count"));
    const engine::OperationInfo* click = sender.onClick.bindings[0].operation;
    ASSERT_NE(click, nullptr);
    // Left pending across the second registration; it comes due half a second into the advance
    // below.
    target.invoke("click", 0.5f);

    registerTypes();

    EXPECT_EQ(target.type().findOperation("click"), click);
    EXPECT_EQ(click->name, "click");
    EXPECT_TRUE(sender.click());
    EXPECT_EQ(presses.count, 1);
    world.advanceSeconds(1);
    // One count came from sender.click() and the second from the timed click on target, which
    // skips sender and raises target.onClick itself.
    EXPECT_EQ(presses.count, 2);
    EXPECT_FALSE(target.isInvoking("click"));
}

enum class LaterEnum { One };

TEST(RegistrationTest, FieldAndEnumRecordsOutliveRegistrationsThatFollow) {
    registerTypes();
    const engine::FieldInfo* onClick = TypeRegistry::global().find("Button")->findField("onClick");
    ASSERT_NE(onClick, nullptr);
    const engine::EnumInfo* imageType = TypeRegistry::global().findEnum(typeid(engine::ImageType));
    ASSERT_NE(imageType, nullptr);
    // A reference into the record's own list: it would dangle if registering again rebuilt that
    // list.
    const std::string& filled = imageType->values.at(1);

    registerTypes();
    // A new enum makes the registry grow, which must not move the records already in it.
    engine::registerEnum<LaterEnum>("LaterEnum", {"One"});

    EXPECT_EQ(onClick->name, "onClick");
    EXPECT_EQ(TypeRegistry::global().find("Button")->findField("onClick"), onClick);
    EXPECT_EQ(TypeRegistry::global().findEnum(typeid(engine::ImageType)), imageType);
    EXPECT_EQ(filled, "Filled");
}

// A component used before its type is registered gets a stand-in record, which the registration
// then fills in place: the component's cached record gains the name and operations.
class LateRegistered : public Component {
public:
    void Act() {}
};

TEST(RegistrationTest, RegistrationFillsTheStandInOfAComponentAlreadyInUse) {
    World world;
    LateRegistered& late = world.createObject("late").addComponent<LateRegistered>();
    const engine::TypeInfo& standIn = late.type();
    EXPECT_EQ(standIn.findOperation("Act"), nullptr);

    engine::registerComponent<LateRegistered>("Late").op("Act", &LateRegistered::Act);

    EXPECT_EQ(&late.type(), &standIn);
    EXPECT_EQ(late.typeName(), "Late");
    EXPECT_NE(late.type().findOperation("Act"), nullptr);
}

}  // namespace
