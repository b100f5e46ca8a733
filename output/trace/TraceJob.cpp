/*
 * Runs a trace in stages: load the picture, build a mask, trace its outline, then write the text.
 * The traced vertices go into a local DesignerState, so the snapshot and the generators work as
 * they do for a drawn shape. Failures caught on the way come back as a TraceFailure kind, and
 * output is touched only in the last stage.
 */
#include "output/trace/TraceJob.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "output/shared/ShapeFile.h"
#include "output/shared/ShapeSnapshot.h"
#include "output/vb/ClipboardCodeGenerator.h"
#include "output/vb/GeneratedText.h"
#include "platform/CodePage.h"
#include "platform/Error.h"
#include "platform/Picture.h"
#include "platform/TextFile.h"
#include "state/DesignerState.h"
#include "tracer/Tracer.h"

namespace framlet {

namespace {

BuildFormat buildFormatOf(TraceRequest::Format format) {
    switch (format) {
    case TraceRequest::Format::Svg: return BuildFormat::Svg;
    case TraceRequest::Format::Css: return BuildFormat::Css;
    case TraceRequest::Format::QtCpp: return BuildFormat::QtCpp;
    case TraceRequest::Format::Win32C: return BuildFormat::Win32C;
    // Statements would land here too, but RunTrace handles that format before it asks for a
    // BuildFormat.
    default: return BuildFormat::FormFile;
    }
}

// The form file loads its picture from wherever it is run: the path it
// names is absolute, as the open dialog gives it.
std::string absolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // Normalising works on the text alone: /a/b/../c.bmp becomes /a/c.bmp. If no absolute path can
    // be formed, the path stays as requested.
    return error ? path : absolute.lexically_normal().string();
}

tracer::MaskSource sourceFor(const TraceRequest& request, const tracer::PixelView& pixels) {
    tracer::MaskSource source = tracer::DefaultSource(pixels);
    // Alpha wins when both options are set; with neither, the default source for these pixels
    // stands.
    if (request.alpha) {
        source.kind = tracer::MaskSource::Kind::Alpha;
        source.alphaThreshold = *request.alpha;
    } else if (request.keyColour) {
        source.kind = tracer::MaskSource::Kind::KeyColour;
        source.keyColour = *request.keyColour;
    }
    return source;
}

}  // namespace

TraceFailure RunTrace(const TraceRequest& request, std::string& standardOutput, FileSystem* fileSystem) {
    Picture picture;
    try {
        picture = LoadPicture(request.picture);
    } catch (const PictureTooLarge& e) {
        return {TraceFailure::Kind::Picture, e.number(), std::to_string(e.width()) + " × " + std::to_string(e.height())};
    } catch (const RuntimeError& e) {
        return {TraceFailure::Kind::Picture, e.number(), e.what()};
    }
    // Taken now because picture is emptied before the trace, while the writers still need its
    // size.
    const PictureSize size{picture.width(), picture.height()};
    tracer::TracedOutline outline;
    try {
        tracer::Mask mask;
        {
            // The view points into picture's own pixels, so it is confined to this block and gone
            // before picture is replaced.
            const tracer::PixelView pixels{picture.pixels().data(), picture.width(), picture.height()};
            const tracer::Placement wholePicture{0, 0, 0, 0, picture.width(), picture.height()};
            mask = tracer::BuildMask(pixels, sourceFor(request, pixels), wholePicture);
        }
        // The pixels are done with: their memory serves the trace.
        picture = Picture();
        outline = tracer::TraceOutline(mask, request.tolerance);
    } catch (const std::bad_alloc&) {
        // The outline's memory grows with its boundary: a picture of noise
        // at the size limit may need more than there is.
        return {TraceFailure::Kind::OutOfMemory, ErrorNumber::OutOfMemory, {}};
    }
    // Returning here, before any output is opened, leaves an existing file as it was.
    if (outline.vertices.empty()) return {TraceFailure::Kind::NoShape, 0, {}};

    // The designer's state after the traced outline became its shape.
    DesignerState state;
    // Any tool but Circle makes the generators write a polygon.
    state.DrawTool = ToolId::Line;
    state.Vertices = outline.vertices;
    state.VertexCount = static_cast<int32_t>(outline.vertices.size());
    state.ShapeClosed = true;
    // The snapshot only views state.Vertices, so state must outlive it and stay unchanged until
    // the text is written. Offsets of 0 shift no coordinate.
    const ShapeSnapshot shape = ShapeSnapshot::of(state, absolutePath(request.picture), "0", "0");
    try {
        if (request.format == TraceRequest::Format::Statements) {
            // The clipboard's text, in the UTF-8 that today's editors read.
            GeneratedText code = generateClipboardCode(shape);
            if (request.output) {
                TextFile::WriteText(*request.output, code.text(), kExportCodePage, fileSystem);
            } else {
                standardOutput += code.text();
            }
        } else if (request.output) {
            writeShapeFile(*request.output, buildFormatOf(request.format), shape, size, fileSystem);
        } else {
            const BuildFormat format = buildFormatOf(request.format);
            GeneratedText text;
            generateShapeText(format, shape, size, text);
            // Encoding waits for the whole text, so an error while generating adds nothing to
            // standardOutput.
            CodePage(codePageFor(format)).encode(text.text(), standardOutput);
        }
    } catch (const RuntimeError& e) {
        return {TraceFailure::Kind::Write, e.number(), e.what()};
    }
    // The default kind, None, means success.
    return {};
}

}  // namespace framlet
