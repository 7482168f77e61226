#pragma once

#include <memory>

class FilterBase;
class ParameterCollection;

// A filter page of a grid.
class IFormFiltrable
{
public:
    virtual ~IFormFiltrable() = default;
    virtual void ClearFilter() = 0;
    virtual FilterBase *baseFilter() = 0;
    virtual void setBaseFilter(FilterBase *baseFilter) = 0;
    virtual void Applyfilter() = 0;
    virtual void Cancelfilter() = 0;
    virtual bool supportCacheFilter() const = 0;
    virtual void InitCacheFilter(const std::shared_ptr<ParameterCollection> &cache) = 0;
    virtual void ResetCacheFilter(const std::shared_ptr<ParameterCollection> &cache) = 0;
    // False does not stop the filter from being applied.
    virtual bool SaveCacheFilter(const std::shared_ptr<ParameterCollection> &cache) = 0;
};
