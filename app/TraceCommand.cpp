#include "app/TraceCommand.h"

#include <malloc.h>

#include <cstdio>
#include <string>

#include "output/trace/TraceJob.h"
#include "platform/Error.h"
#include "platform/Picture.h"

namespace framlet {

namespace {

std::string failureText(const TraceFailure& failure, const TraceRequest& request, bool chinese) {
    const std::string picture = chinese ? "“" + request.picture + "”" : "'" + request.picture + "'";
    const std::string head = chinese ? "framlet：无法描出 " + picture + "：" : "framlet: cannot trace " + picture + ": ";
    switch (failure.kind) {
    case TraceFailure::Kind::Picture:
        switch (failure.errorNumber) {
        case ErrorNumber::FileNotFound: return head + (chinese ? "文件不存在" : "no such file");
        case ErrorNumber::InvalidPicture:
            return head + (chinese ? "不是图片，或图片已损坏" : "not a picture, or a damaged one");
        case ErrorNumber::OutOfMemory:
            return head + (chinese ? "图片太大（" : "the picture is too large (") + failure.detail +
                   (chinese ? "）" : ")");
        default: return head + failure.detail;
        }
    case TraceFailure::Kind::NoShape:
        return head + (chinese ? "没有属于形状的像素（请尝试 --alpha 或 --key-colour）"
                               : "no pixel belongs to the shape (try --alpha or --key-colour)");
    case TraceFailure::Kind::OutOfMemory:
        return head + (chinese ? "内存不足，无法容纳轮廓（请尝试更大的 --tolerance）"
                               : "not enough memory for the outline (try a larger --tolerance)");
    case TraceFailure::Kind::Write: {
        const std::string target = request.output.value_or("-");
        return chinese ? "framlet：无法写入 “" + target + "”：" + failure.detail
                       : "framlet: cannot write '" + target + "': " + failure.detail;
    }
    case TraceFailure::Kind::None: break;
    }
    return {};
}

}  // namespace

int runTraceCommand(const TraceRequest& request, MessageLanguage language) {
    // One trace, then the process ends: the picture's memory, given up once
    // its mask is made, is kept for the trace's own arrays (its threads'
    // too, in the one heap) instead of being unmapped and fresh pages
    // faulted in for them, which on a large picture costs more than the
    // tracing of a ring.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_ARENA_MAX, 1);
    std::string text;
    const TraceFailure failure = RunTrace(request, text);
    if (failure.kind != TraceFailure::Kind::None) {
        std::fprintf(stderr, "%s\n", failureText(failure, request, language == MessageLanguage::Chinese).c_str());
        return 1;
    }
    if (!text.empty() && (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)) {
        std::fputs(language == MessageLanguage::Chinese ? "framlet：写入错误\n" : "framlet: write error\n", stderr);
        return 1;
    }
    return 0;
}

}  // namespace framlet
