#pragma once
// A kind whose handle field is described where its target class is only declared, so the registry
// cannot use dynamic_cast and scene data matches the target by the registered kinds' types.
#include "runtime/scene/component.hpp"
#include "runtime/scene/registry.hpp"

namespace rt::test {

class LateKind;  // complete only in late_kind_b.cpp

class Pointer : public Component {
    RT_COMPONENT(Pointer)
  public:
    Handle<LateKind> late;
    static void Describe(KindBuilder<Pointer>& k);
};

void RegisterLateKinds();

}  // namespace rt::test
