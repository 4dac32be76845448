// ContainerHierarchyManager: finds the container that serves a component.
//
//   no component                → none
//   a project container         → none
//   a scene container           → the project container
//   any other container         → the search below, starting at its parent object (a container
//                                 never finds itself)
//   any other component         → the first container on its object or its ancestors (inactive
//                                 ones included), nearest first; else the scene container;
//                                 else the project container.
// Main thread only.
#pragma once

namespace Engine {

class Component;
class WaspContainer;

class ContainerHierarchyManager {
public:
    static WaspContainer* FindClosestContainer(const Component* component);
};

}  // namespace Engine
