#pragma once

#include <cstdint>

namespace engine {

// A linked vertex + fragment shader program. Throws std::runtime_error with the
// driver's log when a stage does not compile or the program does not link.
class GlProgram {
public:
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const;
    // -1 for a uniform the program does not use.
    int Uniform(const char* name) const;

private:
    std::uint32_t id_ = 0;
};

}  // namespace engine
