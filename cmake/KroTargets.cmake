# Helpers shared by every layer of the build.

# Warnings and include paths that every kro target gets.
function(kro_target_defaults target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
endfunction()

# kro_add_layer(<target> <folder> [DEPS ...] [PRIVATE_DEPS ...])
# A layer is every .cpp below src/<folder>. A layer that has no code yet is an
# INTERFACE library, so the dependency graph is in place before the code is.
function(kro_add_layer target folder)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC
      $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
      $<INSTALL_INTERFACE:include>)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    if(ARG_PRIVATE_DEPS)
      target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_DEPS})
    endif()
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    kro_target_defaults(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE
      $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
      $<INSTALL_INTERFACE:include>)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  add_library(kro::${target} ALIAS ${target})
  set_property(GLOBAL APPEND PROPERTY KRO_LAYERS ${target})
endfunction()

# Layering rules that the linker cannot see: no public header and no Qt-free
# layer (runtime, numerics, data structures, chemistry) may include Qt. Checked at configure time so a violation stops the
# build at once instead of surfacing in a user's project.
function(kro_check_layering)
  set(qt_free_dirs include src/runtime src/numerics src/datastruct src/chemistry src/chart_model)
  foreach(dir IN LISTS qt_free_dirs)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${dir}/*.h ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    foreach(f IN LISTS files)
      file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*<Q")
      if(hits)
        message(FATAL_ERROR "${f} includes Qt, but ${dir} must stay Qt-free")
      endif()
    endforeach()
  endforeach()
  # Lower layers never include the headers of higher ones.
  # Chemistry without a display stays below the platform: its controls are
  # in chemistry_ui; the chart's model stays below the platform as well.
  set(rules
    "src/numerics|include/kro/numerics:(platform|host|chemistry|chemistry_ui|chart_model|chart|controls|datastruct)"
    "src/datastruct|include/kro/datastruct:(platform|host|chemistry|chemistry_ui|chart_model|chart|controls|numerics)"
    "src/runtime|include/kro/runtime:(platform|host|numerics|chemistry|chemistry_ui|chart_model|chart|controls|datastruct)"
    "src/chemistry|include/kro/chemistry:(platform|host|chemistry_ui|chart_model|chart|controls)"
    "src/chemistry_ui|include/kro/chemistry_ui:(host|chart_model|chart|controls)"
    "src/chart_model|include/kro/chart_model:(platform|host|chemistry|chemistry_ui|chart|controls|numerics|datastruct)"
    "src/chart|include/kro/chart:(chemistry|chemistry_ui|controls|numerics|datastruct)")
  foreach(rule IN LISTS rules)
    string(REPLACE ":" ";" parts "${rule}")
    list(GET parts 0 dirs)
    list(GET parts 1 forbidden)
    string(REPLACE "|" ";" dirs "${dirs}")
    foreach(dir IN LISTS dirs)
      file(GLOB_RECURSE files CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/${dir}/*.h ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
      foreach(f IN LISTS files)
        # Public headers (kro/<layer>/...) and the internal headers of
        # another layer's sources (<layer>/...) alike.
        file(STRINGS ${f} hits REGEX "#[ \t]*include[ \t]*[<\"](kro/)?${forbidden}/")
        if(hits)
          message(FATAL_ERROR "${f} includes a higher layer: ${hits}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
