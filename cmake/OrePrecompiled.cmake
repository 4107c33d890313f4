# Precompiled headers: the standard library, glm and fmt (through the engine's math and log headers,
# which fix their configuration) and nlohmann/json are parsed once per target instead of once per
# file. ORE_PCH=OFF builds without them, which shows a file that forgot one of its own includes.
option(ORE_PCH "Precompile the heavy third-party headers" ON)

set(ORE_PCH_HEADERS
    "${CMAKE_CURRENT_LIST_DIR}/pch_prelude.h"
    <algorithm> <array> <cmath> <cstdint> <filesystem> <fstream> <functional> <map> <memory> <optional>
    <set> <sstream> <string> <string_view> <unordered_map> <utility> <vector>
    <nlohmann/json.hpp>
    "${PROJECT_SOURCE_DIR}/src/engine/core/log.h" "${PROJECT_SOURCE_DIR}/src/engine/core/math.h")

# ccache takes a precompiled header only when told that its time stamps and defines may be trusted.
function(ore_pch_ccache target)
  get_target_property(launcher ${target} CXX_COMPILER_LAUNCHER)
  if(NOT launcher)
    set(launcher "${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
  if(launcher MATCHES "ccache")
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${launcher}")
    target_compile_options(${target} PRIVATE -fpch-preprocess)
  endif()
endfunction()

# ore_precompile(<target> [HEADERS <extra headers...>]): the shared headers, plus extra ones (the
# test programs add GoogleTest), precompiled for one target.
function(ore_precompile target)
  cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
  if(NOT ORE_PCH)
    return()
  endif()
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${ORE_PCH_HEADERS} ${ARG_HEADERS})
  ore_pch_ccache(${target})
endfunction()

# Every module that ore_module() made, so a module split in two keeps its precompiled headers. Only in
# builds without optimisation: g++ 12 forgets that a precompiled header is a system header when it warns
# after inlining (-Warray-bounds on std::string), so an optimised library would warn inside the standard
# library.
function(ore_precompile_modules)
  if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release|MinSizeRel)$")
    return()
  endif()
  get_property(modules GLOBAL PROPERTY ORE_MODULES)
  foreach(m ${modules})
    ore_precompile(${m})
  endforeach()
endfunction()
