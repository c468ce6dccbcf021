#pragma once

namespace engine {

class GameObject;

// Merges the static parts of a prefab template, at load, into one mesh per material and
// layer, drawn by a StaticMeshGroup on the template's root (and so on every copy).
//
// A part is an object below the root that holds a MeshRenderer and nothing else, has no
// children, is active and untagged (no tag search finds it), and whose ancestors below the
// root hold nothing but their transforms and are active and untagged too (nothing moves or
// switches it). It stays apart when any reflected field in the prefab refers to it, its
// renderer or one of those ancestors, or when an Animation or Animator sits on one of them or
// on the root (a clip path may name it). Code that searches a part by name would have to
// keep it apart the same way (a tag does); none does today. Lights, props and material
// selectors hold fields or components, so they stay apart. Only material and layer pairs
// shared by two parts or more are merged; a lone part is drawn as before (and instanced
// with every other renderer of its mesh and material).
class StaticPartMerger {
public:
    static void Merge(GameObject& root);
};

}  // namespace engine
