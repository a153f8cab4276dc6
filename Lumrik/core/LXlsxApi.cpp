#include "LXlsxApi.h"

#if defined(Q_OS_LINUX)
#include <dlfcn.h>
#endif

namespace {

#if defined(Q_OS_LINUX)
struct TLoaded {
    LXlsxApi api;
    QString error; // empty when api is complete
};

TLoaded Load()
{
    TLoaded loaded;
    // RTLD_DEEPBIND: the library and its minizip answer their own calls before any library
    // already in the process.
    void *handle = nullptr;
    for (const char *name : {LUMRIK_XLSXWRITER_SO, "libxlsxwriter.so"}) {
        handle = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
        if (handle)
            break;
    }
    if (!handle) {
        loaded.error = QStringLiteral("не найдена библиотека libxlsxwriter (") + QString::fromLocal8Bit(dlerror()) +
                       QLatin1Char(')');
        return loaded;
    }
    // The handle stays open for the life of the process, as a linked library would.
#define LXLSX_LOAD(name)                                                                                              \
    loaded.api.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                                       \
    if (!loaded.api.name && loaded.error.isEmpty())                                                                   \
        loaded.error = QStringLiteral("в библиотеке libxlsxwriter нет функции " #name);
    LXLSX_FUNCTIONS(LXLSX_LOAD)
#undef LXLSX_LOAD
    return loaded;
}
#else
struct TLoaded {
    LXlsxApi api;
    QString error;
};

TLoaded Load()
{
    TLoaded loaded;
#define LXLSX_LINKED(name) loaded.api.name = &::name;
    LXLSX_FUNCTIONS(LXLSX_LINKED)
#undef LXLSX_LINKED
    return loaded;
}
#endif

} // namespace

const LXlsxApi *LXlsxApi::Get(QString *error)
{
    static const TLoaded loaded = Load();
    if (loaded.error.isEmpty())
        return &loaded.api;
    if (error)
        *error = loaded.error;
    return nullptr;
}
