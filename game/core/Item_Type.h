#pragma once

#include <vector>

class Item;

// The free list of one item type's pooled copies.
struct Item_Type {
    std::vector<Item*> itemList;
};
