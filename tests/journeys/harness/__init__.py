from .journey import ACCOUNT, PASSWORD, Journey
from .notifications import Notifications
from .obstacles import HeldInstaller, SmallDisk

__all__ = ["ACCOUNT", "PASSWORD", "HeldInstaller", "Journey", "Notifications", "SmallDisk"]
