// InjectionContext: resolves the parameters of a component's Inject method.
//
// A component's InjectDependencies override forwards each of its Inject methods to Call, which
// deduces the parameter types, looks each one up by exact type through the component's closest
// container and its parents (left to right), and calls the method. Parameters are pointers;
// a type that no container holds arrives as nullptr. Main thread only; the parameter types must
// be complete where Call is used.
#pragma once

#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Engine {

class Component;
class WaspContainer;

class InjectionContext {
public:
    explicit InjectionContext(Component& target) : target(target) {}

    Component& Target() const { return target; }

    template <typename C, typename... P>
    void Call(C* self, void (C::*inject)(P...)) {
        static_assert((std::is_pointer_v<P> && ...), "Inject parameters are pointers (nullptr when missing)");
        WaspContainer* container = ClosestContainer();
        // Braced initialisation fixes the order of the look-ups: lazy registrations run in
        // parameter order.
        std::tuple<P...> args{
            static_cast<P>(Resolve(container, std::type_index(typeid(std::remove_cv_t<std::remove_pointer_t<P>>))))...};
        std::apply([self, inject](P... values) { (self->*inject)(values...); }, args);
        ++calls;
    }

    // How many Inject methods were called through this context.
    int Calls() const { return calls; }

private:
    WaspContainer* ClosestContainer() const;
    static void* Resolve(WaspContainer* container, std::type_index type);

    Component& target;
    int calls = 0;
};

}  // namespace Engine
