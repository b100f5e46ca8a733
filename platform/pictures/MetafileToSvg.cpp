/*
 * Turns WMF and EMF bytes into SVG text through two C libraries, one function for each format and
 * no state shared between them. Each function gives its library a writable copy of the input, lets
 * it build the text in memory, and copies that text into the caller's string before the library's
 * memory is released. An empty result counts as failure even when the library reports success.
 */
#include "platform/pictures/MetafileToSvg.h"

#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <emf2svg.h>

#include <cstdlib>
#include <vector>

namespace framlet::pictures {

bool WmfToSvg(std::string_view bytes, const MetafileLayout& layout, std::string& svg) {
    wmfAPI* api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) return false;
    std::vector<unsigned char> data(bytes.begin(), bytes.end());
    bool ok = wmf_mem_open(api, data.data(), long(data.size())) == wmf_E_None;
    wmfD_Rect scanned{};
    ok = ok && wmf_scan(api, 0, &scanned) == wmf_E_None;
    if (ok) {
        wmf_svg_t* device = WMF_SVG_GetData(api);
        // With no file given, libwmf gathers the output in memory, and wmf_stream_destroy hands it
        // over below.
        device->out = wmf_stream_create(api, nullptr);
        device->Description = const_cast<char*>("Framlet");
        // The placeable box, not the scanned extent of the drawing, is the
        // picture: what lies outside it is cut off, as when Windows plays it.
        device->bbox.TL = {0, 0};
        // The box is in points and the size below in pixels: 2880 units at 1440 per inch give 144
        // points drawn across 192 pixels.
        device->bbox.BR = {float(layout.boxWidthPoints), float(layout.boxHeightPoints)};
        device->width = unsigned(layout.width);
        device->height = unsigned(layout.height);
        device->flags |= WMF_SVG_INLINE_IMAGES;
        wmfD_Rect played = scanned;  // wmf_play writes the drawing's extent here
        ok = device->out != nullptr && wmf_play(api, 0, &played) == wmf_E_None && api->err == wmf_E_None;
        char* text = nullptr;
        unsigned long length = 0;
        // Runs even after a failed play. The text belongs to the api's memory, so it must be
        // copied before wmf_api_destroy.
        if (device->out) wmf_stream_destroy(api, device->out, &text, &length);
        if (ok && text) svg.assign(text, length);
        ok = ok && !svg.empty();
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    return ok;
}

bool EmfToSvg(std::string_view bytes, std::string& svg) {
    std::vector<char> data(bytes.begin(), bytes.end());
    generatorOptions options{};
    options.nameSpace = const_cast<char*>("");
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    options.imgWidth = 0;  // natural units
    options.imgHeight = 0;
    char* out = nullptr;
    size_t length = 0;
    const int ok = emf2svg(data.data(), data.size(), &out, &length, &options);
    if (ok && out) svg.assign(out, length);
    // The caller owns this text; freeing null does nothing, so a failed conversion needs no
    // branch.
    std::free(out);
    return ok && !svg.empty();
}

}  // namespace framlet::pictures
