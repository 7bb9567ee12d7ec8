#include "update/ui/qt/SkinPictures.h"

// Outside any namespace, as the resource initialiser must be: the pictures live in a static
// library, whose resources are registered only when asked for.
static void RegisterSkinResources()
{
    Q_INIT_RESOURCE(skin);
}

namespace {

struct SkinResources {
    SkinResources() { RegisterSkinResources(); }
};

} // namespace

QPixmap SkinPicture(const QString& name, qreal devicePixelRatio)
{
    [[maybe_unused]] static const SkinResources resources;
    if (devicePixelRatio > 1.0) {
        QPixmap fine(":/skin/" + name + "@2x.png");
        if (!fine.isNull()) {
            fine.setDevicePixelRatio(2.0);
            return fine;
        }
    }
    return QPixmap(":/skin/" + name + ".png");
}
