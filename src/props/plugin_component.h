// The props component of a real plug-in: a shared library beside the program that speaks the
// C interface of props_abi.h.
#pragma once

#include <memory>
#include <string>

#include "props/props_component.h"

// The plug-in's file: plugin/libtarmj_props.so in the program's folder.
std::string PropsPluginPath();

// What came of a try to create the component from a plug-in file.
enum class PluginLoad {
  Missing,  // nothing at the path
  Failed,   // not a library, no entry, another interface version, no table or no instance
  Created,
};
struct PluginComponent {
  PluginLoad outcome = PluginLoad::Missing;
  std::unique_ptr<PropsComponent> component;  // set only when Created
};

// Opens the library at an absolute path (kept loaded for the run) and creates one instance
// of its component.
PluginComponent CreatePluginComponent(const std::string& path);
