"""A whole small world for Portavo to run in: what scripts/run, the journeys and the benchmark share."""

from .application import Application, KeywordFailure, Status
from .sandbox import ACCOUNT, PASSWORD, Sandbox
from .waiting import wait_until

__all__ = ["ACCOUNT", "PASSWORD", "Application", "KeywordFailure", "Sandbox", "Status", "wait_until"]
