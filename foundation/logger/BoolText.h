#pragma once

namespace vorlane {

// The form log lines give a flag in.
constexpr const char *boolText(bool value)
{
    return value ? "true" : "false";
}

} // namespace vorlane
