#include "os/Steam.h"

namespace fw {
namespace steam {

bool init() { return false; }

}  // namespace steam
}  // namespace fw
