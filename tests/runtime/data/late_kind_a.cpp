// Pointer is described here, where LateKind is incomplete.
#include "late_kind.hpp"

namespace rt::test {
void Pointer::Describe(KindBuilder<Pointer>& k) {
    k.Field("late", &Pointer::late);
}
}  // namespace rt::test
