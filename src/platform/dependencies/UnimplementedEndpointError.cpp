#include "platform/dependencies/UnimplementedEndpointError.h"

UnimplementedEndpointError::UnimplementedEndpointError(std::string endpoint)
    : std::runtime_error("Unimplemented endpoint '" + endpoint + "'"), endpoint_(std::move(endpoint))
{
}
