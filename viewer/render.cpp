#include "viewer/render.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/color.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/tracer.h"
#include "gui/canvas.h"

namespace {

struct RenderState {
    struct cdCanvas *cdCanvas = nullptr;
    Scene *scene = nullptr;
    Camera *camera = nullptr;  // the scene's, borrowed
    Image *image = nullptr;
    Vector3d eye = {0.0, 0.0, 0.0};
    int width = 0;
    int height = 0;
    // Held whole: the file dialog gives full paths of any length.
    std::string sceneFileName;
    int line = 0;
};

RenderState rv;

// A colour component in 0..1 as a byte: times 255, truncated toward zero.
unsigned char toByte(double component) { return static_cast<unsigned char>(component * 255.0); }

// The code point of the UTF-8 sequence at text[i], whose byte length goes to
// *length; -1 when no valid sequence (shortest form, no surrogate, at most
// U+10FFFF) starts there.
long utf8CodePoint(const std::string &text, std::string::size_type i, int *length)
{
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    int n;
    long cp;
    long least;
    if (lead < 0x80) {
        *length = 1;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2, cp = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3, cp = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4, cp = lead & 0x07, least = 0x10000;
    } else {
        return -1;
    }
    if (text.size() - i < static_cast<std::string::size_type>(n))
        return -1;
    for (int k = 1; k < n; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80)
            return -1;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return -1;
    *length = n;
    return cp;
}

// A mark from one of Unicode's blocks of combining marks: an accent written
// after its letter, which the reader sees as part of that letter.
bool isCombiningMark(long cp)
{
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x1AB0 && cp <= 0x1AFF) ||
           (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF) ||
           (cp >= 0xFE20 && cp <= 0xFE2F);
}

// Where each character of text begins, as byte offsets. Where text is valid
// UTF-8 a character is a code point with the combining marks that follow
// it; elsewhere every byte is one.
std::vector<std::string::size_type> characterStarts(const std::string &text)
{
    std::vector<std::string::size_type> starts;
    for (std::string::size_type i = 0; i < text.size();) {
        int length = 0;
        const long cp = utf8CodePoint(text, i, &length);
        if (cp < 0) {
            starts.clear();
            for (std::string::size_type b = 0; b < text.size(); ++b)
                starts.push_back(b);
            return starts;
        }
        if (starts.empty() || !isCombiningMark(cp))
            starts.push_back(i);
        i += static_cast<std::string::size_type>(length);
    }
    return starts;
}

}  // namespace

int rvCreateCanvas(Ihandle *canvas)
{
    rv.cdCanvas = cdCreateCanvas(cdContextIup(), canvas);
    rv.scene = nullptr;
    rv.camera = nullptr;
    rv.image = nullptr;
    rv.line = 0;
    return rv.cdCanvas != nullptr ? 1 : 0;
}

void rvRestart()
{
    cdActivate(rv.cdCanvas);
    int w = 0;
    int h = 0;
    cdGetCanvasSize(&w, &h, nullptr, nullptr);
    camSetScreen(rv.camera, w, h);
    rv.width = w;
    rv.height = h;
    // Once a scene is loaded a restart at a new size makes a new, black image,
    // and the canvas is cleared to match it: what a canvas kept from before is
    // not part of the new picture, and a save writes what the window shows.
    // For a canvas without area imgCreate gives none, and the steps then draw
    // nothing until a restart at a real size makes one again. A restart at the
    // image's own size (an uncovered or remapped window) keeps the image and
    // puts it back on the canvas, which may have lost rows to a size it had
    // for a moment; the picture is then traced again over both with the same
    // values.
    const bool sameSize =
        rv.image != nullptr && imgGetWidth(rv.image) == w && imgGetHeight(rv.image) == h;
    if (rv.camera != nullptr && !sameSize) {
        imgDestroy(rv.image);
        rv.image = imgCreate(rv.width, rv.height);
        cdClear();
    } else if (sameSize) {
        cdPutImageRectRGB(w, h, imgGetRedPlane(rv.image), imgGetGreenPlane(rv.image),
                          imgGetBluePlane(rv.image), 0, 0, w, h, 0, 0, 0, 0);
    }
    rv.line = 0;
}

int rvLoad(const char *name, int *width, int *height)
{
    Scene *s = sceReadFile(name);
    if (s == nullptr)
        return 0;
    if (sceGetCamera(s) == nullptr) {
        // Nothing could be rendered from it; the scene on show stays.
        printf("\nCenario sem camera: '%s' nao foi carregado.\n", name);
        sceDestroy(s);
        return 0;
    }
    if (rv.scene != nullptr)
        sceDestroy(rv.scene);
    rv.scene = s;
    rv.camera = sceGetCamera(rv.scene);
    rv.height = camGetScreenHeight(rv.camera);
    rv.width = camGetScreenWidth(rv.camera);
    rv.eye = camGetEye(rv.camera);
    rv.sceneFileName = name;
    *width = rv.width;
    *height = rv.height;
    // The canvas may keep its size (the scene asks for the size it has), and
    // then no repaint comes to restart: restart here, at the canvas's size,
    // so that no step runs past the new image. The earlier scene's picture
    // goes first, so that the restart begins the new one from black.
    imgDestroy(rv.image);
    rv.image = nullptr;
    rvRestart();
    return 1;
}

int rvStep()
{
    if (rv.camera == nullptr || rv.image == nullptr || rv.line >= rv.height)
        return 0;
    const int y = rv.line;
    cdActivate(rv.cdCanvas);
    for (int x = 0; x < rv.width; ++x) {
        Vector3d d = camRay(rv.camera, static_cast<double>(x), static_cast<double>(y));
        Color c = rayTrace(rv.scene, rv.eye, d, 0);
        const unsigned char r = toByte(colGetRed(c));
        const unsigned char g = toByte(colGetGreen(c));
        const unsigned char b = toByte(colGetBlue(c));
        imgSetPixel(rv.image, x, y, r, g, b);
        cdPixel(x, y, cdEncodeColor(r, g, b));
    }
    rv.line = y + 1;
    return rv.line < rv.height ? 1 : 0;
}

void rvSave()
{
    if (rv.scene == nullptr) {
        printf("\nNenhum cenario carregado: nada foi salvo.\n");
        return;
    }
    // The last four characters of the file's own name are replaced, so that
    // the picture lands in the scene's folder: a shorter name would take the
    // folder's name with it. Characters are counted whole, so that the new
    // name cuts none in two.
    const std::string::size_type slash = rv.sceneFileName.rfind('/');
    const std::string::size_type base = slash == std::string::npos ? 0 : slash + 1;
    const std::vector<std::string::size_type> starts =
        characterStarts(rv.sceneFileName.substr(base));
    if (starts.size() < 4) {
        printf("\nNome de arquivo '%s' curto demais para trocar a extensao: nada foi salvo.\n",
               rv.sceneFileName.c_str());
        return;
    }
    if (rv.image == nullptr) {
        printf("\nNenhuma imagem (canvas sem area): nada foi salvo.\n");
        return;
    }
    const std::string name = rv.sceneFileName.substr(0, base + starts[starts.size() - 4]) + ".ppm";
    // The picture never replaces what the scene was read from.
    switch (sceReadFrom(rv.scene, name.c_str())) {
    case SCENE_FILE:
        printf("\nO arquivo '%s' e o proprio cenario: nada foi salvo.\n", name.c_str());
        return;
    case SCENE_IMAGE:
        printf("\nO arquivo '%s' e uma imagem lida pelo cenario: nada foi salvo.\n", name.c_str());
        return;
    case SCENE_NAMED:
        printf("\nO arquivo '%s' e uma imagem nomeada pelo cenario: nada foi salvo.\n",
               name.c_str());
        return;
    }
    imgWritePPM(rv.image, name.c_str());
}

void rvFree()
{
    if (rv.scene != nullptr)
        sceDestroy(rv.scene);
    imgDestroy(rv.image);
    rv.scene = nullptr;
    rv.camera = nullptr;
    rv.image = nullptr;
    rv.line = 0;
}
