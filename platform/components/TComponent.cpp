// SPDX-License-Identifier: MIT
// Ownership: an owner destroys what it owns.
#include "TComponent.h"

TComponent::~TComponent()
{
    DestroyComponents();
}

void TComponent::DestroyComponents()
{
    while (!components_.empty())
        components_.pop_back();
}
