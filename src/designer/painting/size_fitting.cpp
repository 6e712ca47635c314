#include "designer/painting/size_fitting.h"

#include "designer/painting/object_painters.h"
#include "model/main_web_form.h"

namespace mardelle {

void FitObjectSizes(TMainWebForm& page) {
  for (int i = 0; i < page.ComponentCount(); ++i) {
    Component& object = *page.Components(i);
    const ObjectPainter* painter = PainterOf(object);
    if (painter && painter->fit) painter->fit(object);
  }
}

}  // namespace mardelle
