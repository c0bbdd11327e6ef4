// Texture slots, program loading, pass drawing and read-back.
#include <algorithm>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "render/gpu/FboBuffer.h"
#include "render/gpu/GLExtensions.h"
#include "render/gpu/TextureState.h"
#include "render/gpu/OGLContext.h"

namespace {

// The GL data of one pixel-layout code.
struct PixelLayout {
    // format and type describe the caller's pixels handed to glTexImage2D and glTexSubImage2D;
    // readFormat and readType describe what glReadPixels and glGetTexImage write back into the
    // caller's memory.
    GLenum format, type;
    // Codes with half-float or float client data still get GL_RGBA8 here, so their precision
    // survives only when the context format is asked for.
    GLint internalFormat;  // when the context format is not asked for
    GLenum readFormat, readType;
};

// Codes 5 and 6, 8 and 9, and 11, 12 and 17 share one layout each. Codes 13 to 16 upload as
// luminance but read back as alpha. Every code without a case, code 2 among them, takes the BGRA
// 8_8_8_8_REV default. Callers turn codes outside 0..17 into 2 before calling.
PixelLayout Layout(int code) {
    constexpr GLenum kHalf = OGLContext::kHalfFloatType;
    switch (code) {
    case 0: return {GL_RGB, GL_UNSIGNED_BYTE, GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE};
    case 1: return {GL_RGBA, GL_UNSIGNED_BYTE, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case 3: return {GL_BGRA, GL_UNSIGNED_INT_8_8_8_8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8};
    case 4: return {GL_RGB, GL_UNSIGNED_SHORT, GL_RGB16, GL_RGB, GL_UNSIGNED_SHORT};
    case 5:
    case 6: return {GL_RGBA, GL_UNSIGNED_SHORT, GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT};
    case 7: return {GL_RGB, kHalf, GL_RGBA8, GL_RGB, kHalf};
    case 8:
    case 9: return {GL_RGBA, kHalf, GL_RGBA8, GL_RGBA, kHalf};
    case 10: return {GL_RGB, GL_FLOAT, GL_RGBA8, GL_RGB, GL_FLOAT};
    case 11:
    case 12:
    case 17: return {GL_RGBA, GL_FLOAT, GL_RGBA8, GL_RGBA, GL_FLOAT};
    case 13: return {GL_LUMINANCE, GL_UNSIGNED_BYTE, GL_LUMINANCE8, GL_ALPHA, GL_UNSIGNED_BYTE};
    case 14: return {GL_LUMINANCE, GL_UNSIGNED_SHORT, GL_LUMINANCE16, GL_ALPHA, GL_UNSIGNED_SHORT};
    case 15: return {GL_LUMINANCE, kHalf, GL_RGBA8, GL_ALPHA, kHalf};
    case 16: return {GL_LUMINANCE, GL_FLOAT, GL_RGBA8, GL_ALPHA, GL_FLOAT};
    default: return {GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    }
}

// Empties the GL error queue, so a glGetError after the following calls reports only those calls.
// It also discards the errors of read-back and copies, which are never reported.
void DropErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

// Samples the rectangle texture on unit 0 at the fragment's texture coordinate and writes it out
// unchanged; CopyPass draws through it.
constexpr char kPassThrough[] = "!!ARBfp1.0\nTEX result.color, fragment.texcoord, texture[0], RECT;\nEND\n";

// Mesa's state tracker (22.3) takes an ARB fragment program's instruction array for GLSL link data
// whenever it updates the textures of a draw that samples, and reads 4 bytes at offset 288 of it:
// past the end of a short program's array (40 bytes an instruction), which crashes when the array
// ends at the end of mapped memory. Short programs are padded to at least this many instructions,
// END included, with moves into a temporary of their own that the driver's compiler drops; 8 would
// do, the rest is margin.
constexpr int kMinimumInstructions = 12;

bool IsWordCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Where an ARB fragment program's END statement starts, outside comments; npos when it has none.
size_t EndStatement(std::string_view text) {
    // END matches only as a whole word: the characters beside it must be non-word characters or
    // the ends of the text, so ENDX or XEND is passed over. The offset returned is relative to the
    // view given.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '#') {
            // A comment runs to its newline; when there is none, i jumps to the end and the loop
            // stops.
            i = std::min(text.find('\n', i), text.size());
        } else if (text.compare(i, 3, "END") == 0 && (i == 0 || !IsWordCharacter(text[i - 1])) &&
                   (i + 3 == text.size() || !IsWordCharacter(text[i + 3]))) {
            return i;
        }
    }
    return std::string_view::npos;
}

// Calls statement(word, rest) for each statement of a program's text after its header line, outside
// comments: its first word and the text after it.
template <class Statement>
void ForEachStatement(std::string_view text, Statement statement) {
    static constexpr std::string_view kSpace = " \t\r\n";
    std::string code;
    // Starting at the first newline skips the header line; text with no newline yields no
    // statements. Comments are dropped together with their newline, which joins lines, but
    // statements end at semicolons, not at line ends.
    for (size_t i = std::min(text.find('\n'), text.size()); i < text.size(); ++i) {
        if (text[i] == '#') i = std::min(text.find('\n', i), text.size());
        else code += text[i];
    }
    // Only text closed by a semicolon is a statement, so the END after the last one is never
    // reported, and a statement of blanks only is skipped.
    for (size_t start = 0, semicolon; (semicolon = code.find(';', start)) != std::string::npos; start = semicolon + 1) {
        const std::string_view whole(code.data() + start, semicolon - start);
        const size_t first = whole.find_first_not_of(kSpace);
        if (first == std::string_view::npos) continue;
        const std::string_view rest = whole.substr(first);
        // The word ends at the first blank; rest keeps the blank in front of the operands.
        const size_t wordEnd = std::min(rest.find_first_of(kSpace), rest.size());
        statement(rest.substr(0, wordEnd), rest.substr(wordEnd));
    }
}

constexpr std::string_view kDeclarations[] = {"OPTION", "TEMP", "ATTRIB", "PARAM", "OUTPUT", "ALIAS"};

bool IsDeclaration(std::string_view word) {
    return std::find(std::begin(kDeclarations), std::end(kDeclarations), word) != std::end(kDeclarations);
}

// The instructions of a program's text up to its END: the statements after the header line that
// declare nothing.
int InstructionCount(std::string_view text) {
    int count = 0;
    // Declarations do not count. For the pass-through program the only statement is TEX, so the
    // count is 1; END is not counted.
    ForEachStatement(text, [&count](std::string_view word, std::string_view) { count += IsDeclaration(word) ? 0 : 1; });
    return count;
}

// What a program asks of the card's native limits. Each distinct literal (a vector in braces or a
// number standing as an operand) may take a constant slot of its own.
struct ProgramUse {
    // constants holds the number of distinct literal texts, taken from the set built in UseOf.
    int instructions = 0, textureReads = 0, temporaries = 0, constants = 0;
};

ProgramUse UseOf(std::string_view text) {
    ProgramUse use;
    std::set<std::string> literals;
    ForEachStatement(text, [&](std::string_view word, std::string_view rest) {
        if (word == "TEMP") {
            // One temporary per comma-separated name: "TEMP a, b, c" counts 3.
            use.temporaries += 1 + static_cast<int>(std::count(rest.begin(), rest.end(), ','));
            return;
        }
        // OPTION, ATTRIB, OUTPUT and ALIAS add nothing. PARAM is not an instruction, but its
        // operands are still scanned, so its literals count as constants.
        if (IsDeclaration(word) && word != "PARAM") return;
        if (word != "PARAM") {
            ++use.instructions;
            // Matching by prefix also counts the suffixed forms, such as TEX_SAT.
            if (word.starts_with("TEX") || word.starts_with("TXP") || word.starts_with("TXB")) ++use.textureReads;
        }
        // Operands: split at commas outside braces.
        std::string operand;
        // Depth keeps a comma inside braces, as in {0.5, 1, 0, 0}, from splitting the vector into
        // four operands.
        int depth = 0;
        auto finish = [&] {
            const size_t first = operand.find_first_not_of(' ');
            if (first != std::string::npos) {
                const char c = operand[first];
                const char next = first + 1 < operand.size() ? operand[first + 1] : '\0';
                // "-0.5" and ".5" count as numbers; "-r0" and "r0.x" do not.
                const bool number = (c >= '0' && c <= '9') || c == '.' ||
                                    ((c == '-' || c == '+') && ((next >= '0' && next <= '9') || next == '.'));
                // The set keeps each literal text once: "MOV r, 0.5; ADD r, r, 0.5;" gives one
                // constant.
                if (c == '{' || number) literals.insert(operand.substr(first));
            }
            operand.clear();
        };
        for (const char c : rest) {
            if (c == '{') ++depth;
            if (c == '}') --depth;
            if (c == ',' && depth == 0) finish();
            else if (c != '\n' && c != '\t') operand += c;
        }
        finish();
    });
    use.constants = static_cast<int>(literals.size());
    return use;
}

// The program with padding before its END when it is a short ARB fragment program; empty otherwise.
std::string PaddedFragmentProgram(std::string_view text) {
    static constexpr std::string_view kHeader = "!!ARBfp1.0";
    if (!text.starts_with(kHeader)) return {};
    // The search starts after the header, so the header's size is added back to place END in the
    // whole text.
    const size_t end = EndStatement(text.substr(kHeader.size()));
    if (end == std::string_view::npos) return {};
    const std::string_view body = text.substr(0, kHeader.size() + end);
    // The 1 leaves room for END. For the pass-through program: 12 - 1 - 1 = 10 moves are added,
    // giving 11 instructions plus END, 12 in all.
    const int missing = kMinimumInstructions - 1 - InstructionCount(body);
    // An empty result tells LoadProgram to hand over the caller's text unchanged.
    if (missing <= 0) return {};
    std::string padded(body);
    padded += "TEMP rzPadding;\n";
    for (int i = 0; i < missing; ++i) padded += "MOV rzPadding, 0.0;\n";
    // Appends END and everything after it, so the padding lands just before END.
    padded += text.substr(body.size());
    return padded;
}

}  // namespace

// ---- Texture slots -------------------------------------------------------------------------------

bool OGLContext::ProvideSlotTexture(int slot, int32_t width, int32_t height, uint32_t format, bool lowPriority) {
    // The slot is not range-checked here; UploadTexture, CopyToTexture and CopyPass check it with
    // ValidUnitAndSlot first.
    TextureSlot& s = slots_[slot];
    // Returns true with the kept texture bound, so the caller only replaces its contents. On
    // false, a new name is bound with no storage yet, and the caller must define it with
    // glTexImage2D or glCopyTexImage2D.
    if (s.texture && s.width == width && s.height == height && s.internalFormat == format) {
        glBindTexture(GL_TEXTURE_RECTANGLE_ARB, s.texture);
        return true;
    }
    // Only a texture with a recorded internal format is deleted; the slot's record is overwritten
    // either way.
    if (s.texture && s.internalFormat) {
        const GLuint old = s.texture;
        glDeleteTextures(1, &old);
    }
    GLuint t = 0;
    glGenTextures(1, &t);
    s = {t, width, height, format};
    // Priority zero marks the texture as the first the driver may evict.
    if (lowPriority) {
        const GLclampf zero = 0.0f;
        glPrioritizeTextures(1, &t, &zero);
    }
    // The bind always goes to the rectangle target whatever the caller's target is; callers bind
    // again to their own target afterwards.
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, t);
    return false;
}

void OGLContext::UploadTexture(int code, const void* pixels, int32_t width, int32_t height, int32_t rowLength,
                               bool useContextFormat, int unit, int slot, uint32_t target) {
    if (!ValidUnitAndSlot(unit, slot)) return;
    if (width <= 0 || height <= 0 || rowLength < 0 || !pixels) {
        PushError("(%s: bad image %d x %d, row length %d)", "OGLContext::UploadTexture", width, height, rowLength);
        return;
    }
    // Out-of-range codes fall to code 2, the BGRA 8_8_8_8_REV default.
    if (code < 0 || code > 17) code = 2;
    const PixelLayout layout = Layout(code);
    // Clamping crops rather than scales: rowLength is unchanged, so source rows keep their stride.
    // A 5000-wide image with a 4096 maximum uploads the first 4096 pixels of each row.
    const int32_t w = std::min(width, maxRectangleSize_);
    const int32_t h = std::min(height, maxRectangleSize_);
    const uint32_t format = useContextFormat ? ContextFormat() : static_cast<uint32_t>(layout.internalFormat);

    // The unit is made active before the enable and the bind, so the texture lands on the
    // requested unit.
    TextureState::ActiveUnit(unit);
    glEnable(target);
    // Clearing errors here means the check after the upload reports only the upload itself.
    DropErrors();
    const bool reused = ProvideSlotTexture(slot, w, h, format, false);
    glBindTexture(target, slots_[slot].texture);
    // A new texture would filter linearly: tables read between entries would mix two of them.
    TextureState::SetSampling(target);
    // With alignment 1, rows are not padded to four bytes; an 8-bit RGB row of 5 pixels is 15
    // bytes, not 16.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A reused texture keeps its storage and has only its contents replaced; a new one is given
    // storage in the chosen format.
    if (reused) glTexSubImage2D(target, 0, 0, 0, w, h, layout.format, layout.type, pixels);
    else glTexImage2D(target, 0, static_cast<GLint>(format), w, h, 0, layout.format, layout.type, pixels);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
        PushError("(%s: %d)", reused ? "glTexSubImage2D" : "glTexImage2D", static_cast<int>(error));
    // Waits until the upload has completed before returning.
    glFinish();
}

void OGLContext::UploadImage(bool floatData, bool order8888, const void* pixels, int32_t width, int32_t height,
                             int32_t rowLength, int unit, int slot, uint32_t target) {
    // Float data takes code 11, RGBA floats. order8888 takes code 3, BGRA 8_8_8_8. Otherwise code
    // 2, the BGRA REV default. All of them use the context format.
    UploadTexture(floatData ? 11 : order8888 ? 3 : 2, pixels, width, height, rowLength, true, unit, slot, target);
}

void OGLContext::UploadTable(const float* values, int32_t count, int unit, int slot) {
    if (count <= 0 || !values) {
        PushError("(%s: bad entry count %d)", "OGLContext::UploadTable", count);
        return;
    }
    // Entries fill rows of at most 1024 texels: 2048 entries make a 1024 x 2 texture, and 1000
    // make 1000 x 1.
    const int32_t width = std::min(count, 1024);
    const int32_t height = (count + 1023) / 1024;
    UploadTexture(11, values, width, height, width, true, unit, slot, GL_TEXTURE_RECTANGLE_ARB);
}

void OGLContext::CreateGreyTexture(int32_t width, int32_t height, int unit, int slot, uint32_t target) {
    if (!ValidUnitAndSlot(unit, slot)) return;
    // Sizes come from hosts and looks: refuse before the staging image is allocated.
    if (width <= 0 || height <= 0 || width > maxRectangleSize_ || height > maxRectangleSize_) {
        PushError("(%s: bad size %d x %d)", "OGLContext::CreateGreyTexture", width, height);
        return;
    }
    std::vector<uint8_t> grey;
    try {
        // Four bytes a pixel match code 2's 8-bit BGRA layout; every channel, alpha included, is
        // 128. A failed allocation returns without pushing an error.
        grey.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 128);
    } catch (const std::bad_alloc&) {
        return;
    }
    UploadTexture(2, grey.data(), width, height, width, true, unit, slot, target);
}

void OGLContext::CopyToTexture(int32_t x, int32_t y, int32_t width, int32_t height, int unit, int slot,
                               uint32_t target) {
    if (!ValidUnitAndSlot(unit, slot)) return;
    // A zero size means the context size; negative sizes are refused just below.
    if (width == 0) width = width_;
    if (height == 0) height = height_;
    if (width <= 0 || height <= 0) return;
    width = std::min(width, maxRectangleSize_);
    height = std::min(height, maxRectangleSize_);
    const uint32_t format = ContextFormat();
    TextureState::ActiveUnit(unit);
    glEnable(target);
    // opaque_ sets the low-priority flag. The copy reads the current read buffer starting at (x,
    // y); a fresh texture gets its storage from the copy itself.
    if (ProvideSlotTexture(slot, width, height, format, opaque_))
        glCopyTexSubImage2D(target, 0, 0, 0, x, y, width, height);
    else
        glCopyTexImage2D(target, 0, format, x, y, width, height, 0);
    // Copy errors are discarded, not reported.
    DropErrors();
    glFinish();
}

bool OGLContext::CopyPass(int32_t width, int32_t height, int unit, int slot, uint32_t target) {
    const GLEntryPoints& gl = GLEntry();
    // Returns false with nothing done when frame-buffer objects are unavailable or rendering did
    // not enable them.
    if (!ValidUnitAndSlot(unit, slot) || !framebufferObjects_ || !fboMode_ || !gl.GenFramebuffersEXT) return false;
    if (width == 0) width = width_;
    if (height == 0) height = height_;
    if (width <= 0 || height <= 0) return false;
    width = std::min(width, maxRectangleSize_);
    height = std::min(height, maxRectangleSize_);
    const uint32_t format = ContextFormat();

    // A temporary framebuffer with the slot's texture as colour attachment 0, so the pass draws
    // into the slot.
    GLuint framebuffer = 0;
    gl.GenFramebuffersEXT(1, &framebuffer);
    gl.BindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    TextureState::ActiveUnit(unit);
    glEnable(target);
    // A null data pointer gives a new texture storage with no contents, which it needs before it
    // is attached.
    if (!ProvideSlotTexture(slot, width, height, format, opaque_))
        glTexImage2D(target, 0, static_cast<GLint>(format), width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    TextureState::SetSampling(target);
    gl.FramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, target, slots_[slot].texture, 0);
    // The slot texture is taken off the unit so the pass does not sample the texture it renders
    // into.
    glBindTexture(target, 0);

    // The current draw target becomes the source on unit 0, which the pass-through program
    // samples.
    if (fbo_[drawIndex_]) fbo_[drawIndex_]->BindAsTexture(0);
    glDisable(GL_VERTEX_PROGRAM_ARB);
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    LoadProgram(kPassThrough, static_cast<int32_t>(sizeof kPassThrough - 1));
    // With finish set, FinishPass waits for the draw, unbinds the source target and disables
    // programs.
    DrawPass(0, 0, width, height, 0, 0, nullptr, true);

    // The texture is detached before the framebuffer is deleted so that the slot keeps it. Binding
    // 0 leaves the default framebuffer bound rather than the ping-pong draw target.
    gl.FramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, target, 0, 0);
    gl.BindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    gl.DeleteFramebuffersEXT(1, &framebuffer);
    return true;
}

int OGLContext::BindTexture(int unit, int slot, uint32_t target) {
    // The unit is returned unchanged whether or not the slot is valid.
    if (!ValidUnitAndSlot(unit, slot)) return unit;
    TextureState::ActiveUnit(unit);
    glEnable(target);
    glBindTexture(target, slots_[slot].texture);
    TextureState::SetSampling(target);
    return unit;
}

void OGLContext::TextureSize(int slot, int32_t* width, int32_t* height) const {
    // An out-of-range slot reports 0 x 0.
    const bool valid = slot >= 0 && slot < kSlotCount;
    *width = valid ? slots_[slot].width : 0;
    *height = valid ? slots_[slot].height : 0;
}

void OGLContext::DeleteSlotTexture(int slot) {
    if (slot < 0 || slot >= kSlotCount) return;
    TextureSlot& s = slots_[slot];
    // Only a slot holding a texture with a recorded format is deleted and cleared.
    if (s.texture && s.internalFormat) {
        const GLuint t = s.texture;
        glDeleteTextures(1, &t);
        s = {};
    }
}

// ---- Programs and passes -------------------------------------------------------------------------

bool OGLContext::LoadProgram(const char* fragment, int32_t fragmentLength, const char* vertex, int32_t vertexLength) {
    const GLEntryPoints& gl = GLEntry();
    glDisable(GL_VERTEX_PROGRAM_ARB);
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    if (!gl.GenProgramsARB || !gl.ProgramStringARB || !gl.BindProgramARB) {
        if (fragment || vertex) PushError("(%s)", "no program support");
        // Without the program entry points, the result is true only when no program was asked for.
        return !fragment && !vertex;
    }
    // loaded turns false on a compile failure; the other program is still loaded after a fragment
    // failure.
    bool loaded = true;
    auto load = [&](GLenum kind, const char* text, int32_t length, const char* what) {
        // A negative length is keyed as empty text, while the driver still receives the length as
        // given.
        const std::string_view wanted(text, static_cast<size_t>(std::max(length, 0)));
        // A program already compiled is bound again; the driver compiles only text it has not seen.
        for (CachedProgram& cached : programs_) {
            if (cached.kind == kind && cached.text == wanted) {
                // programUses_ acts as a clock: each use stamps a higher number, and the lowest
                // stamp marks the least recently used program.
                cached.lastUse = ++programUses_;
                gl.BindProgramARB(kind, cached.object);
                glEnable(kind);
                return;
            }
        }
        // A fresh object for every text, never given another: Mesa's software rasterizer crashes
        // drawing with an object that sampled a texture and was then given a program that samples
        // none.
        GLuint name = 0;
        gl.GenProgramsARB(1, &name);
        // Old errors are cleared so that the check below reflects only ProgramStringARB.
        DropErrors();
        gl.BindProgramARB(kind, name);
        gl.ProgramStringARB(kind, GL_PROGRAM_FORMAT_ASCII_ARB, length, text);
        if (glGetError() != GL_NO_ERROR) {
            GLint position = -1;
            // The driver's error position and message go into the pushed error; the object that
            // failed is deleted and not cached.
            glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
            const char* message = reinterpret_cast<const char*>(glGetString(GL_PROGRAM_ERROR_STRING_ARB));
            PushError("(%s shader at %d: %s)", what, position, message ? message : "");
            loaded = false;
            if (gl.DeleteProgramsARB) gl.DeleteProgramsARB(1, &name);
            return;
        }
        glEnable(kind);
        if (programs_.size() >= kMaxCachedPrograms) {
            // The program unused longest makes room.
            const auto oldest = std::min_element(programs_.begin(), programs_.end(),
                                                 [](const CachedProgram& a, const CachedProgram& b) { return a.lastUse < b.lastUse; });
            if (gl.DeleteProgramsARB) gl.DeleteProgramsARB(1, &oldest->object);
            programs_.erase(oldest);
        }
        // The text cached is the one compiled, padded when padding was added, so a later call with
        // the same caller text pads again and then finds it.
        programs_.push_back({kind, std::string(wanted), name, ++programUses_});
    };
    // Limits are checked on the caller's unpadded text, and only for fragment programs with a
    // positive length.
    if (fragment && fragmentLength > 0) {
        // A program beyond what the card reports it can hold is never handed over: some drivers
        // abort the process or crash compiling one rather than refuse it.
        const ProgramUse use = UseOf({fragment, static_cast<size_t>(fragmentLength)});
        const NativeLimits& l = nativeLimits_;
        // A limit of zero or less counts as unreported and is not enforced. ALU use is
        // instructions minus texture reads: 20 instructions with 4 TEX give 16.
        auto over = [](int used, int32_t limit) { return limit > 0 && used > limit; };
        if (over(use.instructions, l.instructions) || over(use.instructions - use.textureReads, l.alu) ||
            over(use.textureReads, l.textureReads) || over(use.temporaries, l.temporaries) ||
            over(use.constants, l.constants)) {
            PushError("(fragment program beyond the card's limits: %d instructions, %d texture reads, %d temporaries, "
                      "%d constants)",
                      use.instructions, use.textureReads, use.temporaries, use.constants);
            // Returns before anything is bound; both program kinds were disabled at the top.
            return false;
        }
    }
    if (fragment) {
        const std::string padded =
            fragmentLength > 0 ? PaddedFragmentProgram({fragment, static_cast<size_t>(fragmentLength)}) : std::string();
        // The padded copy lives until the end of this block, which covers the load call that reads
        // it.
        const char* text = padded.empty() ? fragment : padded.data();
        const int32_t length = padded.empty() ? fragmentLength : static_cast<int32_t>(padded.size());
        load(GL_FRAGMENT_PROGRAM_ARB, text, length, "fragment");
    }
    if (vertex) load(GL_VERTEX_PROGRAM_ARB, vertex, vertexLength, "vertex");
    return loaded;
}

size_t OGLContext::CompiledProgramCount() const { return programs_.size(); }

void OGLContext::Clear() { glClear(GL_COLOR_BUFFER_BIT); }

namespace {

// Viewport and projection of a pass of w x h at (vx, vy); the model-view matrix stays as it is.
void PassFrame(int32_t vx, int32_t vy, int32_t w, int32_t h) {
    glViewport(vx, vy, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The orthographic projection maps 0..w and 0..h onto the viewport, so vertex coordinates are
    // pixels.
    glOrtho(0.0, w, 0.0, h, -1.0, 1.0);
}

}  // namespace

void OGLContext::DrawPass(int32_t texX, int32_t texY, int32_t width, int32_t height, int32_t viewX, int32_t viewY,
                          const int* offsets, bool finish) {
    // A zero size means the context size.
    const int32_t w = width ? width : width_;
    const int32_t h = height ? height : height_;
    PassFrame(viewX, viewY, w, h);
    const auto multi = GLEntry().MultiTexCoord4iARB;
    const int32_t corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    glBegin(GL_QUADS);
    for (const auto& c : corners) {
        // Rectangle textures take unnormalised coordinates, so the w x h quad samples the w x h
        // texels that start at (texX, texY).
        const GLint s = texX + c[0], t = texY + c[1];
        // offsets holds 16 ints, four for each of units 0 to 3: o[0], o[1] shift the first (s, t)
        // pair and o[2], o[3] the second, both packed into the unit's four coordinates. Without
        // the entry point, only plain coordinates are sent.
        if (offsets && multi) {
            for (int u = 0; u < 4; ++u) {
                const int* o = offsets + 4 * u;
                multi(static_cast<GLenum>(GL_TEXTURE0 + u), s + o[0], t + o[1], s + o[2], t + o[3]);
            }
        } else {
            glTexCoord2i(s, t);
        }
        // The texture coordinates are set before each vertex, as immediate mode requires.
        glVertex2i(c[0], c[1]);
    }
    glEnd();
    // With finish false, the pass leaves targets and programs bound so that further draws can
    // follow.
    FinishPass(finish);
}

void OGLContext::DrawPassWithOffsets(int32_t texX, int32_t texY, int32_t width, int32_t height, int32_t viewX,
                                     int32_t viewY, const float* offsetsX, const float* offsetsY, bool finish) {
    const int32_t w = width ? width : width_;
    const int32_t h = height ? height : height_;
    PassFrame(viewX, viewY, w, h);
    const auto multi = GLEntry().MultiTexCoord4fARB;
    const int32_t corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    glBegin(GL_QUADS);
    for (const auto& c : corners) {
        const float x = static_cast<float>(texX + c[0]), y = static_cast<float>(texY + c[1]);
        if (multi && (offsetsX || offsetsY)) {
            float sets[4][4];
            // With two lists, unit 0 gets the centre and offset 0; unit k gets offsets 2k-1 and
            // 2k. Unit 3, for example, uses entries 5 and 6, so seven entries of each list are
            // read.
            if (offsetsX && offsetsY) {
                sets[0][0] = x;
                sets[0][1] = y;
                sets[0][2] = x + offsetsX[0];
                sets[0][3] = y + offsetsY[0];
                for (int k = 1; k < 4; ++k) {
                    sets[k][0] = x + offsetsX[2 * k - 1];
                    sets[k][1] = y + offsetsY[2 * k - 1];
                    sets[k][2] = x + offsetsX[2 * k];
                    sets[k][3] = y + offsetsY[2 * k];
                }
            } else {
                // One list: fourteen positions along its axis beside the centre.
                const float* list = offsetsX ? offsetsX : offsetsY;
                const float base = offsetsX ? x : y;
                sets[0][0] = x;
                sets[0][1] = y;
                // The fourteen values fill the slots after the centre pair in order: i = 0 lands
                // in sets[0][2], i = 13 in sets[3][3].
                for (int i = 0; i < 14; ++i) sets[(i + 2) / 4][(i + 2) % 4] = base + list[i];
            }
            for (int u = 0; u < 4; ++u)
                multi(static_cast<GLenum>(GL_TEXTURE0 + u), sets[u][0], sets[u][1], sets[u][2], sets[u][3]);
        } else {
            // Without the entry point or any offsets, only the plain coordinate is sent.
            glTexCoord2f(x, y);
        }
        glVertex2i(c[0], c[1]);
    }
    glEnd();
    FinishPass(finish);
}

// ---- Read-back -----------------------------------------------------------------------------------

void OGLContext::ReadPixels(int code, void* destination, int32_t rowLength, int32_t x, int32_t y, int32_t width,
                            int32_t height, int32_t skipPixels, int32_t skipRows) {
    // A null destination returns at once; a zero size means the context size.
    if (!destination) return;
    if (width == 0) width = width_;
    if (height == 0) height = height_;
    if (width <= 0 || height <= 0) return;
    // Out-of-range codes read as code 2, the BGRA REV default.
    if (code < 0 || code > 17) code = 2;
    const PixelLayout layout = Layout(code);
    glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
    // Skip pixels and skip rows place the image inside the destination; rowLength is the
    // destination's row stride in pixels.
    glPixelStorei(GL_PACK_SKIP_PIXELS, skipPixels);
    glPixelStorei(GL_PACK_SKIP_ROWS, skipRows);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, layout.readFormat, layout.readType, destination);
    // Read errors are discarded, and glFinish waits until the destination is filled.
    DropErrors();
    glFinish();
}

void OGLContext::ReadPixelsBGRA(bool floatData, bool order8888, void* destination, int32_t rowLength, int32_t x,
                                int32_t y, int32_t width, int32_t height, int32_t skipPixels, int32_t skipRows) {
    // Float data takes code 12, which reads RGBA floats like code 11. order8888 takes code 3.
    // Otherwise code 2.
    ReadPixels(floatData ? 12 : order8888 ? 3 : 2, destination, rowLength, x, y, width, height, skipPixels, skipRows);
}

void OGLContext::ReadPixelsRGBA(bool floatData, bool order8888, void* destination, int32_t rowLength, int32_t x,
                                int32_t y, int32_t width, int32_t height, int32_t skipPixels, int32_t skipRows) {
    // Float data takes code 11, order8888 takes code 3, and otherwise code 1, 8-bit RGBA.
    ReadPixels(floatData ? 11 : order8888 ? 3 : 1, destination, rowLength, x, y, width, height, skipPixels, skipRows);
}

void OGLContext::ReadTexture(int code, void* destination, int32_t rowLength, int slot, uint32_t target) {
    if (slot < 0 || slot >= kSlotCount || !destination) return;
    if (code < 0 || code > 17) code = 2;
    const PixelLayout layout = Layout(code);
    // The bind goes to whichever unit is currently active.
    glBindTexture(target, slots_[slot].texture);
    glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
    // The skips are reset because ReadPixels may have left the caller's values in place.
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(target, 0, layout.readFormat, layout.readType, destination);
    DropErrors();
    glFinish();
}
